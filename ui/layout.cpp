// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's components: where they stand, how they look, what they show at start.

#include "desktop/fixedwindow.h"
#include "desktop/lightpalette.h"
#include "desktop/programfonts.h"
#include "media/bmpimage.h"
#include "media/jpegimage.h"
#include "system/background.h"
#include "ui/Unit1.h"
#include "ui/scale.h"
#include "widgets/handler.h"
#include "widgets/windowkeys.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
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

// Puts the window's components in their places on this screen.
class Placer {
public:
    Placer(TForm1* form, const layout::Scale& scale) : form_(form), scale_(scale) {}

    // A label, its caption, font and colour; shown unless hidden at start.
    TForm1::TLabel* label(int left, int top, const QString& caption, const QFont& font, const QColor& colour,
                          bool shown) const
    {
        auto* l = new TForm1::TLabel(form_);
        l->setFont(font);
        setTextColour(l, colour);
        l->move(scale_(left), scale_(top));
        l->setCaption(caption);
        l->setVisible(shown);
        return l;
    }
    // A control in its box, hidden.
    void place(QWidget* w, int left, int top, int width, int height, const QFont* font, const QColor* colour) const
    {
        w->setGeometry(scale_.box(left, top, width, height));
        if (font)
            w->setFont(*font);
        if (colour)
            setTextColour(w, *colour);
        w->hide();
    }
    template <class Button>
    Button* button(Button* b, int left, int top, int width, int height, const QString& caption, const QFont* font,
                   const QColor* colour) const
    {
        b->setText(caption);
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, left, top, width, height, font, colour);
        return b;
    }

private:
    TForm1* form_;
    const layout::Scale& scale_;
};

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

layout::Scale TForm1::screenScale(int screenDpi)
{
    // A scaling desktop reports a logical resolution and the device pixels
    // per logical pixel; the layout goes by the screen's own resolution.
    if (screenDpi > 0)
        return layout::Scale(screenDpi);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal pixelRatio = screen ? screen->devicePixelRatio() : 1;
    return layout::Scale(screen ? qRound(screen->logicalDotsPerInchY() * pixelRatio) : layout::designDpi, pixelRatio);
}

// What the start screen shows.
void TForm1::createComponents()
{
    const layout::Scale& scale = scale_;
    // The title picture is decoded and brought to its box in the background
    // (on a thread of Qt's pool) while the other components are made. There its smooth scale runs
    // alone instead of starting more of the pool's threads to help.
    const auto decoded = std::make_shared<std::promise<QImage>>();
    std::future<QImage> title = decoded->get_future();
    platform::runInBackground([decoded, size = scale.box(376, -8, 417, 537).size() * scale.pixelRatio] {
        const QString name = QStringLiteral("title.jpg");
        decoded->set_value(compiledInPicture(name, platform::decodeJpeg(resource(name), size)));
    });

    setWindowTitle(windowCaption);
    platform::fixWindowSize(*this, scale(798), scale(534));
    setAutoFillBackground(true);
    // The desktop's button face and texts, unless it is dark: the game's
    // colours were chosen against a light ground, and a dark theme would
    // leave its navy and maroon on a dark one.
    QPalette windowPalette = platform::paletteForLightColours(palette());
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setFont(sansSerif(scale, scale.fontHeight, false));

    const QFont small = sansSerif(scale, scale.device(layout::smallFont), true);
    const QFont large = sansSerif(scale, scale.device(layout::largeFont), true);
    const QColor white(Qt::white);
    const QColor windowText = palette().color(QPalette::WindowText);
    const Placer placer(this, scale);

    Label2 = placer.label(16, 272, QString(), large, white, true);
    Label3 = placer.label(32, 104, QStringLiteral("Сколько лет желаете править ?"), large, navy, true);
    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    placer.place(Image1, 376, -8, 417, 537, nullptr, nullptr);
    Image1->show();
    MP1 = std::make_unique<TMediaPlayer>();
    Edit1 = new TEdit(this);
    placer.place(Edit1, 168, 272, 169, 24, &small, &windowText);
    Button13 = placer.button(new QPushButton(this), 288, 320, 49, 25, QStringLiteral("ОК"), nullptr, nullptr);
    Button13->show();
    Timer1 = new TTimer(this);
    Timer1->setInterval(100);
    platform::keepKeyboardInReach(this, {Edit1, Button13});

    QPixmap picture = QPixmap::fromImage(title.get());
    picture.setDevicePixelRatio(scale.pixelRatio);
    Image1->setPixmap(picture);
}

// The rest, made once.
void TForm1::createHiddenComponents()
{
    if (hiddenMade_)
        return;
    hiddenMade_ = true;
    const layout::Scale& scale = scale_;
    const QFont small = sansSerif(scale, scale.device(layout::smallFont), true);
    const QFont smallRegular = sansSerif(scale, scale.device(layout::smallFont), false);
    const QColor black(Qt::black);
    const QColor red(255, 0, 0);
    const QColor windowText = palette().color(QPalette::WindowText);
    const Placer placer(this, scale);

    Label1 = placer.label(16, 248, QStringLiteral("Выберите  категорию  и  введите количество:"), smallRegular, maroon,
                          false);
    Label4 = placer.label(656, 240, QStringLiteral("1200"), small, navy, false);
    Label5 = placer.label(696, 240, QStringLiteral("год"), small, navy, false);
    Label6 = placer.label(80, 152, QStringLiteral("Проверьте свой баланс !"), small, navy, false);
    Label7 = placer.label(160, 16, QStringLiteral("Label7"), small, black, false);
    Label8 = placer.label(160, 32, QStringLiteral("Label8"), small, black, false);
    Label9 = placer.label(160, 48, QStringLiteral("Label9"), small, black, false);
    Label10 = placer.label(160, 64, QStringLiteral("Label10"), small, black, false);
    Label11 = placer.label(160, 80, QStringLiteral("Label11"), small, navy, false);

    Animate1 = new TAnimate(this);
    placer.place(Animate1, 600, 0, 185, 233, nullptr, nullptr);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 40);
    ProgressBar1->setValue(0);
    placer.place(ProgressBar1, 624, 192, 150, 20, nullptr, nullptr);

    SG1 = new TStringGrid(4, 10, this);
    placer.place(SG1, 32, 312, 737, 209, &small, &windowText);
    for (int col = 0; const int width : {191, 162, 172, 171})
        SG1->setColWidths(col++, scale.logical(width));
    SG1->setDefaultRowHeight(scale.logical(24));

    Button9 = placer.button(new QPushButton(this), 32, 16, 97, 25, QStringLiteral("БАЛАНС"), &small, &black);
    Button10 = placer.button(new QPushButton(this), 552, 272, 137, 25, QStringLiteral("Закончить торг"), &small,
                             &windowText);
    Button11 = placer.button(new QPushButton(this), 360, 272, 75, 25, QStringLiteral("Купить"), &small, &windowText);
    Button12 = placer.button(new QPushButton(this), 456, 272, 75, 25, QStringLiteral("Продать"), &small, &windowText);

    const QString glyphName = QStringLiteral("glyph.bmp");
    const QImage glyph = compiledInPicture(glyphName, platform::readGlyphBitmap(resource(glyphName)));
    BitBtn1 = placer.button(new TBitBtn(this), 632, 272, 137, 25, QStringLiteral("ДАЛЬШЕ"), &small, &black);
    BitBtn1->setGlyph(glyph, 1);
    BitBtn2 = placer.button(new TBitBtn(this), 368, 208, 97, 25, QStringLiteral("Выход"), &small, &black);
    BitBtn2->setGlyph(glyph, 2);
    Button1 = placer.button(new QPushButton(this), 600, 272, 75, 25, QStringLiteral("OK"), &small, &black);
    BitBtn3 = placer.button(new TBitBtn(this), 360, 176, 113, 25, QStringLiteral("Аллея героев"), &small, &red);

    Edit2 = new TEdit(this);
    placer.place(Edit2, 80, 176, 153, 24, nullptr, nullptr);
    Button2 = placer.button(new QPushButton(this), 248, 176, 49, 25, QStringLiteral("ОК"), &small, &black);
    ListBox1 = new TListBox(this);
    ListBox1->setItemHeight(scale(16));
    placer.place(ListBox1, 16, 0, 329, 25, nullptr, nullptr);

    // Made after the start screen's components, each goes beneath the first
    // of those that follows it in the layout, so that they overlap as the
    // layout has them.
    const QList<QWidget*> startScreen = {Label2, Label3, Image1, Edit1, Button13};
    const QList<QWidget*> layoutOrder = {Label1,  Label2,  Label3,  Label4,   Label5,   Label6,   Label7,
                                         Label8,  Label9,  Label10, Label11,  Image1,   Animate1, ProgressBar1,
                                         SG1,     Edit1,   Button9, Button10, Button11, Button12, Button13,
                                         BitBtn1, BitBtn2, Button1, BitBtn3,  Edit2,    Button2,  ListBox1};
    const auto onStartScreen = [&](QWidget* w) { return startScreen.contains(w); };
    for (auto w = layoutOrder.cbegin(); w != layoutOrder.cend(); ++w) {
        const auto above = std::find_if(w, layoutOrder.cend(), onStartScreen);
        if (above != w && above != layoutOrder.cend())
            (*w)->stackUnder(*above);
    }

    const QList<QWidget*> tabOrder = {SG1,     Edit1,   Button9, Button10, Button11, Button12, Button13,
                                      BitBtn1, BitBtn2, Button1, BitBtn3,  Edit2,    Button2,  ListBox1};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    platform::keepKeyboardInReach(this, tabOrder);

    connectHiddenHandlers();
    connectHiddenNarration();
}

namespace {

void connectClick(TForm1* form, QPushButton* b, void (TForm1::*handler)(QObject*))
{
    QObject::connect(b, &QPushButton::clicked, form,
                     [form, b, handler] { platform::runHandler([&] { (form->*handler)(b); }); });
}

} // namespace

void TForm1::connectHandlers()
{
    connectClick(this, Button13, &TForm1::Button13Click);
    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(Edit1, key); };
    Timer1->OnTimer = [this] { Timer1Timer(Timer1); };
}

void TForm1::connectHiddenHandlers()
{
    connectClick(this, Button9, &TForm1::Button9Click);
    connectClick(this, Button10, &TForm1::Button10Click);
    connectClick(this, Button11, &TForm1::Button11Click);
    connectClick(this, Button12, &TForm1::Button12Click);
    connectClick(this, BitBtn1, &TForm1::BitBtn1Click);
    connectClick(this, BitBtn2, &TForm1::BitBtn2Click);
    connectClick(this, Button1, &TForm1::Button1Click);
    connectClick(this, BitBtn3, &TForm1::BitBtn3Click);
    connectClick(this, Button2, &TForm1::Button2Click);
    SG1->OnGetEditText = [this](int col, int row, QString& value) { SG1GetEditText(SG1, col, row, value); };
}
