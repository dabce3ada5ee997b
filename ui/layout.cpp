// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's components: where they stand, how they look, what they show at start.

#include "platform/bmpimage.h"
#include "platform/fixedwindow.h"
#include "platform/handler.h"
#include "platform/jpegimage.h"
#include "platform/lightpalette.h"
#include "platform/programfonts.h"
#include "platform/windowkeys.h"
#include "ui/Unit1.h"
#include "ui/scale.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <future>
#include <memory>

namespace {

const QColor maroon(128, 0, 0);
const QColor navy(0, 0, 128);

const QString windowCaption = QStringLiteral(
    "Тавелира                          Орнесса                                             г. Корвельск");

// Every font of the window is "MS Sans Serif"; where it is missing, Liberation
// Sans stands in (Arimo is the same face under another name): it has the
// widths of the Windows sans face and Cyrillic letters, so every text keeps to
// the space the layout gives it, where wider faces such as DejaVu Sans run
// under the next control. Windows has an "MS Sans Serif" of bitmaps only, too
// wide at most resolutions and never smoothed: there the game carries Liberation
// Sans itself, and the faces it carries come first.
QFont sansSerif(const layout::Scale& scale, int devicePixels, bool bold)
{
    [[maybe_unused]] static const bool substituted = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Sans Serif")});
        return true;
    }();
    QFont font(platform::programFontFamilies() + QStringList{QStringLiteral("MS Sans Serif")});
    scale.setHeight(font, devicePixels);
    font.setBold(bold);
    return font;
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

// The bytes of a picture compiled into the game. One that is missing is a
// fault of the build: fatal, with its name.
QByteArray resource(const QString& name)
{
    QFile file(QStringLiteral(":/form1/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The compiled-in resource %s cannot be read: %s", qPrintable(file.fileName()),
               qPrintable(file.errorString()));
    return file.readAll();
}

// A picture decoded from such a resource; one that does not decode is fatal too.
QImage compiledInPicture(const QString& name, platform::Result<QImage> picture)
{
    if (!picture)
        qFatal("The compiled-in picture :/form1/%s does not decode: %s", qPrintable(name),
               qPrintable(picture.failure().reason()));
    return std::move(*picture);
}

} // namespace

void TForm1::createComponents(int screenDpi)
{
    // A scaling desktop reports a logical resolution and the device pixels
    // per logical pixel; the layout goes by the screen's own resolution.
    qreal pixelRatio = 1;
    if (screenDpi <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        pixelRatio = screen ? screen->devicePixelRatio() : 1;
        screenDpi = screen ? qRound(screen->logicalDotsPerInchY() * pixelRatio) : layout::designDpi;
    }
    const layout::Scale scale(screenDpi, pixelRatio);
    // The title picture is decoded and brought to its box on a thread of Qt's
    // pool while the other components are made. There its smooth scale runs
    // alone instead of starting more of the pool's threads to help.
    const auto decoded = std::make_shared<std::promise<QImage>>();
    std::future<QImage> title = decoded->get_future();
    QThreadPool::globalInstance()->start([decoded, size = scale.box(376, -8, 417, 537).size() * pixelRatio] {
        const QString name = QStringLiteral("title.jpg");
        decoded->set_value(compiledInPicture(name, platform::decodeJpeg(resource(name), size)));
    });

    setWindowTitle(windowCaption);
    platform::fixWindowSize(*this, scale(798), scale(534));
    setAutoFillBackground(true);
    // The game's colours were chosen against the light window colour: a dark
    // desktop theme would leave its navy and maroon on a dark ground.
    QPalette windowPalette = platform::lightPalette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setFont(sansSerif(scale, scale.fontHeight, false));

    const QFont small = sansSerif(scale, scale.device(layout::smallFont), true);
    const QFont smallRegular = sansSerif(scale, scale.device(layout::smallFont), false);
    const QFont large = sansSerif(scale, scale.device(layout::largeFont), true);

    // A label, its caption, font and colour; shown unless hidden at start.
    auto label = [&](int left, int top, const QString& caption, const QFont& font, const QColor& colour, bool shown) {
        auto* l = new TLabel(this);
        l->setFont(font);
        setTextColour(l, colour);
        l->move(scale(left), scale(top));
        l->setCaption(caption);
        l->setVisible(shown);
        return l;
    };
    auto place = [&](QWidget* w, int left, int top, int width, int height, const QFont* font, const QColor* colour) {
        w->setGeometry(scale.box(left, top, width, height));
        if (font)
            w->setFont(*font);
        if (colour)
            setTextColour(w, *colour);
        w->hide();
    };
    auto button = [&](auto* b, int left, int top, int width, int height, const QString& caption, const QFont* font,
                      const QColor* colour) {
        b->setText(caption);
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, left, top, width, height, font, colour);
        return b;
    };
    const QColor black(Qt::black);
    const QColor red(255, 0, 0);
    const QColor white(Qt::white);
    const QColor windowText = palette().color(QPalette::WindowText);

    Label1 = label(16, 248, QStringLiteral("Выберите  категорию  и  введите количество:"), smallRegular, maroon, false);
    Label2 = label(16, 272, QString(), large, white, true);
    Label3 = label(32, 104, QStringLiteral("Сколько лет желаете править ?"), large, navy, true);
    Label4 = label(656, 240, QStringLiteral("1200"), small, navy, false);
    Label5 = label(696, 240, QStringLiteral("год"), small, navy, false);
    Label6 = label(80, 152, QStringLiteral("Проверьте свой баланс !"), small, navy, false);
    Label7 = label(160, 16, QStringLiteral("Label7"), small, black, false);
    Label8 = label(160, 32, QStringLiteral("Label8"), small, black, false);
    Label9 = label(160, 48, QStringLiteral("Label9"), small, black, false);
    Label10 = label(160, 64, QStringLiteral("Label10"), small, black, false);
    Label11 = label(160, 80, QStringLiteral("Label11"), small, navy, false);

    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    place(Image1, 376, -8, 417, 537, nullptr, nullptr);
    Image1->show();

    Animate1 = new TAnimate(this);
    place(Animate1, 600, 0, 185, 233, nullptr, nullptr);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 40);
    ProgressBar1->setValue(0);
    place(ProgressBar1, 624, 192, 150, 20, nullptr, nullptr);

    MP1 = std::make_unique<TMediaPlayer>();

    SG1 = new TStringGrid(4, 10, this);
    place(SG1, 32, 312, 737, 209, &small, &windowText);
    for (int col = 0; const int width : {191, 162, 172, 171})
        SG1->setColWidths(col++, scale.logical(width));
    SG1->setDefaultRowHeight(scale.logical(24));

    Edit1 = new TEdit(this);
    place(Edit1, 168, 272, 169, 24, &small, &windowText);
    Button9 = button(new QPushButton(this), 32, 16, 97, 25, QStringLiteral("БАЛАНС"), &small, &black);
    Button10 = button(new QPushButton(this), 552, 272, 137, 25, QStringLiteral("Закончить торг"), &small, &windowText);
    Button11 = button(new QPushButton(this), 360, 272, 75, 25, QStringLiteral("Купить"), &small, &windowText);
    Button12 = button(new QPushButton(this), 456, 272, 75, 25, QStringLiteral("Продать"), &small, &windowText);
    Button13 = button(new QPushButton(this), 288, 320, 49, 25, QStringLiteral("ОК"), nullptr, nullptr);
    Button13->show();

    const QString glyphName = QStringLiteral("glyph.bmp");
    const QImage glyph = compiledInPicture(glyphName, platform::readGlyphBitmap(resource(glyphName)));
    BitBtn1 = button(new TBitBtn(this), 632, 272, 137, 25, QStringLiteral("ДАЛЬШЕ"), &small, &black);
    BitBtn1->setGlyph(glyph, 1);
    BitBtn2 = button(new TBitBtn(this), 368, 208, 97, 25, QStringLiteral("Выход"), &small, &black);
    BitBtn2->setGlyph(glyph, 2);
    Button1 = button(new QPushButton(this), 600, 272, 75, 25, QStringLiteral("OK"), &small, &black);
    BitBtn3 = button(new TBitBtn(this), 360, 176, 113, 25, QStringLiteral("Аллея героев"), &small, &red);

    Edit2 = new TEdit(this);
    place(Edit2, 80, 176, 153, 24, nullptr, nullptr);
    Button2 = button(new QPushButton(this), 248, 176, 49, 25, QStringLiteral("ОК"), &small, &black);
    ListBox1 = new TListBox(this);
    ListBox1->setItemHeight(scale(16));
    place(ListBox1, 16, 0, 329, 25, nullptr, nullptr);

    Timer1 = new TTimer(this);
    Timer1->setInterval(100);

    const QList<QWidget*> tabOrder = {SG1,     Edit1,   Button9, Button10, Button11, Button12, Button13,
                                      BitBtn1, BitBtn2, Button1, BitBtn3,  Edit2,    Button2,  ListBox1};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    platform::keepKeyboardInReach(this, tabOrder);

    QPixmap picture = QPixmap::fromImage(title.get());
    picture.setDevicePixelRatio(pixelRatio);
    Image1->setPixmap(picture);
}

void TForm1::connectHandlers()
{
    auto onClick = [this](QPushButton* b, void (TForm1::*handler)(QObject*)) {
        connect(b, &QPushButton::clicked, this,
                [this, b, handler] { platform::runHandler([&] { (this->*handler)(b); }); });
    };
    onClick(Button9, &TForm1::Button9Click);
    onClick(Button10, &TForm1::Button10Click);
    onClick(Button11, &TForm1::Button11Click);
    onClick(Button12, &TForm1::Button12Click);
    onClick(Button13, &TForm1::Button13Click);
    onClick(BitBtn1, &TForm1::BitBtn1Click);
    onClick(BitBtn2, &TForm1::BitBtn2Click);
    onClick(Button1, &TForm1::Button1Click);
    onClick(BitBtn3, &TForm1::BitBtn3Click);
    onClick(Button2, &TForm1::Button2Click);

    SG1->OnGetEditText = [this](int col, int row, QString& value) { SG1GetEditText(SG1, col, row, value); };
    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(Edit1, key); };
    Timer1->OnTimer = [this] { Timer1Timer(Timer1); };
}
