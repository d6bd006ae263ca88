// The About box in Qt: the program's name, two lines of credits, a tagline and a web address,
// with the texts, places and place rule of the application layer.
#pragma once

#include "app/about_box.h"

#include <QDialog>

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
    app::AboutBoxPlacement placement_;
};

extern TForm2* Form2;
