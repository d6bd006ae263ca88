// The About box: the program's name, two lines of credits, a tagline and a web address.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the box modally: centred over owner the first time, at the place it was last
    // closed at every later time.
    void ShowOver(const QWidget& owner);

    QPushButton* BitBtn1;
    QFrame* Panel1;
    QLabel* Label1;
    QTextEdit* Memo1;
    QLabel* Label2;
    QLabel* Label3;

private:
    bool placed_ = false;
};

// Top-left corner of a box of boxSize centred over owner; a left or top below 0 becomes 0.
QPoint CentredOver(const QRect& owner, const QSize& boxSize);

extern TForm2* Form2;
