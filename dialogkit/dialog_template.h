// Dialog templates as plain data, and the conversion of dialog units into
// pixels. Nothing here needs a display: a template and a pair of base units
// give every control's pixel rectangle, so layouts can be checked in tests
// without creating a widget.
//
// A window of the programs is described once, as a DialogTemplate: caption,
// position and size in dialog units, font, window styles and the controls in
// tab order. dlgkit::Dialog (dialog.h) turns it into widgets.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace dlgkit {

// Command ids with a fixed meaning in every dialog: the confirm and the cancel
// command (Enter without a focused push button, Esc, the close box).
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// A control nobody addresses (labels, group boxes).
inline constexpr int kIdStatic = -1;

enum class ControlKind {
    PushButton,   // QPushButton
    MfcButton,    // push button with optional icon, tooltip, auto size
    GroupBox,     // frame with a caption; does not parent the controls it frames
    RadioButton,  // auto radio button; all radio buttons of a dialog form one group
    CheckBox,     // auto check box
    StaticText,   // label; its words wrap at the control's width
    Picture,      // bitmap resource `imageId`, control takes the bitmap's size
    Icon,         // icon resource `imageId`, shown at 32x32 pixels
    ComboBox,     // drop-down list (dlgkit::ComboBox)
    Edit,         // one-line edit box
    MaskedEdit,   // one-line edit box accepting only the characters of `validChars`
    Animation,    // preview clip player (dlgkit::AnimateControl)
    ListView,     // report-style list (dlgkit::ListView)
    DrawingArea,  // frame that shows a picture drawn elsewhere (dlgkit::DrawingArea)
    ProgressBar,  // bar filled to a share 0 ... 100 (QProgressBar)
};

// Control styles; combine with |.
namespace cs {
inline constexpr std::uint32_t kDefault = 1u << 0;  // default push button (Enter)
inline constexpr std::uint32_t kDisabled = 1u << 1;
inline constexpr std::uint32_t kHidden = 1u << 2;
inline constexpr std::uint32_t kMultiLine = 1u << 3;  // button text may wrap
inline constexpr std::uint32_t kCenter = 1u << 4;     // text centred horizontally
inline constexpr std::uint32_t kRight = 1u << 5;      // text right-aligned
inline constexpr std::uint32_t kVCenter = 1u << 6;    // text centred vertically
inline constexpr std::uint32_t kReadOnly = 1u << 7;
inline constexpr std::uint32_t kDigitsOnly = 1u << 8;  // edit accepts only 0-9
inline constexpr std::uint32_t kBorder = 1u << 9;
inline constexpr std::uint32_t kAutoSize = 1u << 10;     // button sized to its text
inline constexpr std::uint32_t kAutoPlay = 1u << 11;     // animation plays when opened
inline constexpr std::uint32_t kTransparent = 1u << 12;  // animation background shows through
inline constexpr std::uint32_t kCenterImage = 1u << 13;  // animation / picture centred in the control
inline constexpr std::uint32_t kSingleSel = 1u << 14;    // list view: one selected row at most
inline constexpr std::uint32_t kBitmap = 1u << 15;       // push button shows bitmap `imageId`, no text
inline constexpr std::uint32_t kNoTabStop = 1u << 16;
}  // namespace cs

// Window styles of a template; combine with |.
namespace ws {
inline constexpr std::uint32_t kVisible = 1u << 0;     // shown as soon as it is created
inline constexpr std::uint32_t kCaption = 1u << 1;     // title bar
inline constexpr std::uint32_t kSysMenu = 1u << 2;     // window menu and close box
inline constexpr std::uint32_t kModalFrame = 1u << 3;  // fixed dialog frame
inline constexpr std::uint32_t kThinBorder = 1u << 4;  // one-pixel border, no title bar
inline constexpr std::uint32_t kSizable = 1u << 5;     // the user may resize the window
inline constexpr std::uint32_t kCentered = 1u << 6;    // centred on its owner (or the screen)
inline constexpr std::uint32_t kAppWindow = 1u << 7;   // a program's main window (task bar), not a dialog
}  // namespace ws

struct ControlTemplate {
    ControlTemplate() = default;
    ControlTemplate(int id_, ControlKind kind_, QString text_, int x_, int y_, int cx_, int cy_,
                    std::uint32_t style_ = 0, int imageId_ = 0, QString tooltip_ = QString(),
                    QString validChars_ = QString())
        : id(id_),
          kind(kind_),
          text(std::move(text_)),
          x(x_),
          y(y_),
          cx(cx_),
          cy(cy_),
          style(style_),
          imageId(imageId_),
          tooltip(std::move(tooltip_)),
          validChars(std::move(validChars_))
    {
    }

    int id = kIdStatic;
    ControlKind kind = ControlKind::StaticText;
    QString text;
    // Position and size in dialog units, relative to the client area.
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;
    // Picture, Icon, bitmap push button: the resource id of the image;
    // MfcButton: the icon drawn left of the text (0: none).
    int imageId = 0;
    QString tooltip;
    // MaskedEdit: the characters a user may type.
    QString validChars;
};

struct DialogTemplate {
    int id = 0;
    QString caption;
    // Position (relative to the owner's client area) and client size, dialog units.
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    QString fontName = QStringLiteral("MS Shell Dlg");
    int pointSize = 8;
    std::uint32_t style = 0;
    std::vector<ControlTemplate> controls;

    [[nodiscard]] const ControlTemplate* Find(int controlId) const;
};

// Horizontal and vertical dialog base units in pixels: a dialog unit is
// bx/4 pixels across and by/8 pixels down.
struct BaseUnits {
    int bx = 0;
    int by = 0;
    friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};

// The 52 letters whose average width gives the horizontal base unit.
inline constexpr char kBaseUnitSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Base units from the pixel width of kBaseUnitSample and the font's height
// (ascent + descent): bx is the average letter width rounded to the nearest
// pixel, by the height.
BaseUnits BaseUnitsFromMetrics(int sampleWidth, int fontHeight);

// a * b / c rounded to the nearest integer, halves away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);

QRect DluToPixels(const QRect& dlu, BaseUnits units);

// The base units the templates were laid out in: their font ("MS Shell Dlg"
// 8) at 96 dots per inch, 6 by 13 pixels. A size a template's window gives in
// pixels (a list column's width, say) is a size in that font: it scales to
// this desktop's font through these units.
inline constexpr BaseUnits kTemplateFontBaseUnits{6, 13};
// `pixels` across in the template font there, in pixels of a font with `units`.
int TemplatePixelsX(int pixels, BaseUnits units);
QPoint DluToPixels(const QPoint& dlu, BaseUnits units);
QSize DluToPixels(const QSize& dlu, BaseUnits units);

struct ControlLayout {
    int id = kIdStatic;
    QRect rect;  // pixels, relative to the client area
};

struct DialogLayout {
    QPoint position;                      // pixels, relative to the owner's client area
    QSize client;                         // pixels
    std::vector<ControlLayout> controls;  // in template order
};

DialogLayout LayoutOf(const DialogTemplate& tmpl, BaseUnits units);

}  // namespace dlgkit
