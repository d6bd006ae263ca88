#include "ui/qt/Unit2.h"

#include "ui/qt/window_font.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTextOption>

#include <algorithm>

TForm2* Form2 = nullptr;

namespace {

QLabel* NewLine(QWidget* parent, const QString& text, QRect place, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Torvex2"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(207, 182);

    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/pictures/tick.xpm")), QStringLiteral("OK"), this);
    BitBtn1->setGeometry(64, 152, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(8, 8, 193, 137);

    Label1 = new QLabel(QStringLiteral("Torvex 2"), Panel1);
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPixelSize(37);
    Label1->setFont(large);
    QPalette green = Label1->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Label1->setPalette(green);
    Label1->move(8, 8);
    Label1->adjustSize();

    Memo1 = new QTextEdit(Panel1);
    Memo1->setGeometry(10, 57, 175, 32);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Memo1->document()->setDocumentMargin(0);
    Memo1->setPlainText(QStringLiteral("Written by the Torvex2 developers\nin English and in Thai"));

    Label2 = NewLine(Panel1, QStringLiteral("Patches made small and safe"), QRect(8, 96, 177, 13), Qt::red);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    Label3 = NewLine(Panel1, QStringLiteral("https://torvex2.example/"), QRect(8, 112, 177, 14), Qt::blue);
    QFont underlined = Label3->font();
    underlined.setUnderline(true);
    Label3->setFont(underlined);

    setTabOrder(BitBtn1, Memo1);
}

void TForm2::ShowOver(const QWidget& owner)
{
    if (!placed_) {
        // Before its first showing the box has no frame yet; the owner's frame stands in for it.
        const QSize frame = owner.frameGeometry().size() - owner.size();
        move(CentredOver(owner.frameGeometry(), size() + frame));
        placed_ = true;
    }
    exec();
}

QPoint CentredOver(const QRect& owner, const QSize& boxSize)
{
    return {std::max(0, owner.left() + (owner.width() - boxSize.width()) / 2),
            std::max(0, owner.top() + (owner.height() - boxSize.height()) / 2)};
}
