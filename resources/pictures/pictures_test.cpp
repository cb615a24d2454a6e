// The main program's drawings as one edition links them (KORVEX_PICTURES_LANGUAGE):
// every bitmap and icon its windows name exists at its nominal size, each
// dimension picture labels exactly the input boxes of its type, its words are
// in the edition's language and every text stands whole inside the drawing.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "resources/pictures/picture_check.h"
#include "resources/pictures/svg_language.h"
#include "resources/pictures/svg_texts.h"

namespace {

using korvex::pictures::DrawingInLanguage;
using korvex::pictures::ReadSvgTexts;
using korvex::pictures::SvgText;

// Set by the build for the edition under test: "ru" selects the Russian checks, and any other
// value selects the English ones.
const QString kLanguage = QStringLiteral(KORVEX_PICTURES_LANGUAGE);

// Registered at start-up so that the GUI application exists before the first drawing is loaded or
// any text is measured.
const auto* const kGui = ::testing::AddGlobalTestEnvironment(new korvex::pictures::GuiEnvironment);

// One resource path with the size its window expects.
struct Picture {
    std::string path;
    int width;
    int height;
};

// GoogleTest prints parameters through this, so failure messages name the path instead of dumping
// the struct's bytes.
void PrintTo(const Picture& p, std::ostream* os)
{
    *os << p.path;
}

// Each path comes with the size it is drawn at: element and assembly pictures 328 × 246, element
// thumbnails 67 × 42, assembly thumbnails 60 × 42 and icons 32 × 32. Id 138 appears both as a
// bitmap and as an icon, and the prefixes keep the two apart.
std::vector<Picture> WindowPictures()
{
    std::vector<Picture> v;
    for (int id : {140, 129, 130, 131}) {  // element pictures
        v.push_back({":/bitmap/" + std::to_string(id), 328, 246});
    }
    for (int id = 121; id <= 126; ++id) {  // element thumbnails
        v.push_back({":/bitmap/" + std::to_string(id), 67, 42});
    }
    for (int id : {137, 132, 133, 134, 135, 136, 142, 138, 139, 1048, 1050}) {  // assembly pictures
        v.push_back({":/bitmap/" + std::to_string(id), 328, 246});
    }
    for (int id : {113, 141, 114, 115, 116, 117, 118, 119, 120, 1047, 1049}) {  // assembly thumbnails
        v.push_back({":/bitmap/" + std::to_string(id), 60, 42});
    }
    for (int id : {128, 138, 143, 144}) {
        v.push_back({":/icon/" + std::to_string(id), 32, 32});
    }
    return v;
}

// Turns a resource path into a test name made only of letters, digits and underscores:
// ":/bitmap/140" drops its leading ":/" and becomes "bitmap_140".
std::string CaseName(const std::string& path)
{
    std::string n = path.substr(2);
    for (char& c : n) {
        if (c == '/') {
            c = '_';
        }
    }
    return n;
}

class WindowPicture : public ::testing::TestWithParam<Picture> {};

// The assertion stops the test when the resource is missing, so that case reports once instead of
// failing every check in ExpectDrawing.
TEST_P(WindowPicture, LoadsAtItsNominalSize)
{
    const Picture& p = GetParam();
    const QString path = QString::fromStdString(p.path);
    ASSERT_TRUE(QFile::exists(path)) << p.path;
    korvex::pictures::ExpectDrawing(path, QSize(p.width, p.height));
}

// Compares the whole font-family value as written; a drawing without any text passes.
TEST_P(WindowPicture, WritesInTheSansFont)
{
    for (const auto& t : ReadSvgTexts(QString::fromStdString(GetParam().path))) {
        EXPECT_EQ(t.fontFamily, QStringLiteral("DejaVu Sans, sans-serif")) << t.text.toStdString();
    }
}

// A word: two letters or more in a row. A symbol (d, D, F, r_beg, delta ...)
// names a quantity and reads the same in every edition.
bool HasWordIn(const QString& text, const char* letters)
{
    // Builds a character class from letters and looks for a run of two or more. With "A-Za-z", "x"
    // alone does not match, but "delta" and even the "beg" of "r_beg" do, which is why only note
    // texts are checked with it. The Cyrillic range is written as code points for the regular
    // expression.
    return text.contains(QRegularExpression(QString::fromLatin1("[%1]{2,}").arg(QLatin1String(letters))));
}

TEST_P(WindowPicture, WordsAreInTheEditionsLanguage)
{
    for (const auto& t : ReadSvgTexts(QString::fromStdString(GetParam().path))) {
        // Only notes hold words; dimension and axis texts are symbols.
        if (t.cssClass != QLatin1String("note")) {
            continue;
        }
        // The Russian edition may hold no Latin word, and every other edition no Cyrillic one.
        if (kLanguage == QLatin1String("ru")) {
            EXPECT_FALSE(HasWordIn(t.text, "A-Za-z")) << "an English word: " << t.text.toStdString();
        } else {
            EXPECT_FALSE(HasWordIn(t.text, "\\x{0400}-\\x{04FF}")) << "a Russian word: " << t.text.toStdString();
        }
    }
}

// Where a text is drawn: its line's box in the drawing's pixels, measured
// with the font the drawing names.
QRectF TextBox(const SvgText& t)
{
    // The family is fixed to DejaVu Sans, which WritesInTheSansFont requires of every text. The
    // pixel size is truncated, so 11.5 is measured as 11.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(t.fontSize));
    font.setItalic(t.italic);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(t.text);
    // Follows SVG's text-anchor: "middle" centres the line on x, "end" ends it at x, and anything
    // else starts it at x. For example, x = 100 with a width of 40 gives a left edge of 80 for
    // "middle".
    const double left = t.anchor == QLatin1String("middle") ? t.x - width / 2
                        : t.anchor == QLatin1String("end")  ? t.x - width
                                                            : t.x;
    // y is the baseline, so the box reaches up by the ascent and down by the descent.
    return {left, t.y - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
}

TEST_P(WindowPicture, EveryTextStandsWholeInsideTheDrawingAndApartFromTheOthers)
{
    const Picture& p = GetParam();
    const auto texts = ReadSvgTexts(QString::fromStdString(p.path));
    const QRectF drawing(0, 0, p.width, p.height);
    // Each text must lie wholly inside the nominal rectangle. Each pair is compared only once,
    // because j starts after i.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QRectF box = TextBox(texts[i]);
        EXPECT_TRUE(drawing.contains(box))
            << '"' << texts[i].text.toStdString() << "\" reaches out of the drawing: " << box.left() << ".."
            << box.right() << " x " << box.top() << ".." << box.bottom();
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(box.intersects(TextBox(texts[j])))
                << '"' << texts[i].text.toStdString() << "\" and \"" << texts[j].text.toStdString() << "\" overlap";
        }
    }
}

// Each case is named after its path, so "bitmap_138" and "icon_138" stay distinct; GoogleTest
// rejects duplicate parameter names.
INSTANTIATE_TEST_SUITE_P(Windows, WindowPicture, ::testing::ValuesIn(WindowPictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) { return CaseName(info.param.path); });

// ---- labels -------------------------------------------------------------------

struct Labelled {
    std::string path;
    std::vector<std::string> labels;  // the dimension boxes of the type, each drawn once
    // Selects which set of input names the other texts are checked against.
    bool assembly;
};

void PrintTo(const Labelled& p, std::ostream* os)
{
    *os << p.path;
}

// Every label an input box of the element dialog can carry (grid inputs included).
const std::set<QString>& ElementInputLabels()
{
    // The element types' input names, grid inputs included; no text outside the dim class may be
    // one of them.
    static const std::set<QString> s = {"d",       "D",      "H",      "r_beg",   "r_end", "step_r", "z_beg",
                                        "z_end",   "step_z", "fi_a",   "A",       "B",     "X1_beg", "X1_end",
                                        "step_X1", "Y1_beg", "Y1_end", "step_Y1", "Z1",    "R1",     "R2",
                                        "fi_c",    "a",      "b",      "c",       "F"};
    return s;
}

const std::set<QString>& AssemblyInputLabels()
{
    // The assembly types' input names, used for the same check on assembly pictures.
    static const std::set<QString> s = {"delta", "a",  "b",     "c",     "h1",    "h11",   "h2",     "h22",    "h3",
                                        "h33",   "t",  "L_nak", "D_nak", "d_nak", "L_mag", "D_magn", "d_magn", "h_pm",
                                        "A_pm",  "D",  "DpN",   "dpn",   "dk",    "d",     "dpm",    "Dpm",    "hpn",
                                        "hpm",   "hk", "dm",    "L3",    "Lm",    "h"};
    return s;
}

// The order matters outside the instantiation too: the first four entries are element pictures,
// and the next eleven are assembly types 1 to 11, which HelpGeometry reaches as pictures[3 + k].
std::vector<Labelled> DimensionPictures()
{
    return {
        // one picture for the three annular magnets; fi_a is type 3's grid azimuth
        {":/bitmap/140", {"d", "D", "H", "fi_a"}, false},
        {":/bitmap/129", {"A", "B", "H", "Z1"}, false},
        {":/bitmap/130", {"R1", "R2", "H", "fi_c", "fi_a"}, false},
        {":/bitmap/131", {"a", "b", "c", "H", "F", "Z1"}, false},
        {":/bitmap/137", {"delta", "a", "b", "c", "h1", "h11", "h2", "h22", "h3", "h33"}, true},
        {":/bitmap/132", {"delta", "a", "b", "c", "h1", "h11", "h2", "h22"}, true},
        {":/bitmap/133", {"delta", "a", "h1", "h11"}, true},
        {":/bitmap/134", {"delta", "a", "h1", "h11", "L_nak"}, true},
        {":/bitmap/135", {"delta", "D_nak", "d_nak", "a", "L_nak"}, true},
        {":/bitmap/136", {"delta", "a", "h11", "t", "L_mag", "h22", "c"}, true},
        {":/bitmap/142", {"delta", "a", "b", "c", "h1", "h11"}, true},
        {":/bitmap/138", {"delta", "h1", "h11", "D_magn", "d_magn"}, true},
        {":/bitmap/139", {"delta", "a", "b", "c", "h_pm", "A_pm", "D"}, true},
        {":/bitmap/1048", {"DpN", "dpn", "dk", "d", "dpm", "Dpm", "hpn", "hpm", "hk"}, true},
        {":/bitmap/1050", {"dm", "d", "D", "L3", "Lm", "h"}, true},
    };
}

class DimensionPicture : public ::testing::TestWithParam<Labelled> {};

// Dimension labels are compared as multisets, so a label that is missing, stray or drawn twice
// fails the test.
TEST_P(DimensionPicture, LabelsExactlyTheInputsOfItsType)
{
    const Labelled& p = GetParam();
    const auto texts = ReadSvgTexts(QString::fromStdString(p.path));
    // A picture without any text cannot carry its labels, so the test stops here rather than
    // report every label as missing.
    ASSERT_FALSE(texts.empty()) << p.path << " unreadable";
    std::multiset<std::string> drawn;
    for (const auto& t : texts) {
        if (t.cssClass == QLatin1String("dim")) {
            drawn.insert(t.text.toStdString());
        }
    }
    const std::multiset<std::string> expected(p.labels.begin(), p.labels.end());
    EXPECT_EQ(drawn, expected) << p.path;
    // No input name hides among the other texts (axes, notes, legend).
    const auto& names = p.assembly ? AssemblyInputLabels() : ElementInputLabels();
    // Any other text whose whole content is an input name, such as a note reading "H", fails the
    // test because it is not marked as a dimension.
    for (const auto& t : texts) {
        if (t.cssClass != QLatin1String("dim")) {
            EXPECT_EQ(names.count(t.text), 0u)
                << p.path << ": \"" << t.text.toStdString() << "\" is not marked as a dimension";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DimensionPicture, ::testing::ValuesIn(DimensionPictures()),
                         [](const ::testing::TestParamInfo<Labelled>& info) { return CaseName(info.param.path); });

// Each element picture must name its x and z axes. The rings' and the segment's pictures (140 and
// 130) must also show exactly one r axis for their r–z half-plane, and the others none.
TEST(ElementPictures, ShowTheirCoordinateAxes)
{
    for (const char* path : {":/bitmap/140", ":/bitmap/129", ":/bitmap/130", ":/bitmap/131"}) {
        std::set<QString> axes;
        for (const auto& t : ReadSvgTexts(QString::fromLatin1(path))) {
            if (t.cssClass == QLatin1String("axis")) {
                axes.insert(t.text);
            }
        }
        EXPECT_TRUE(axes.count("x") && axes.count("z")) << path;
        const bool halfPlane =
            QString::fromLatin1(path) == ":/bitmap/140" || QString::fromLatin1(path) == ":/bitmap/130";
        EXPECT_EQ(axes.count("r"), halfPlane ? 1u : 0u) << path << ": r-z half-plane for the rings and the segment";
    }
}

// ---- drawings of both languages ----------------------------------------------------

// Every word a drawing holds in English it holds in Russian too: each switch
// between languages offers a Russian choice and the fallback.
TEST(BilingualDrawings, OfferEachWordInBothLanguages)
{
    // Reads the drawing sources, which still hold both languages, rather than the linked resources
    // of one edition.
    const QDir sources(QStringLiteral(KORVEX_PICTURES_SOURCE_DIR));
    const QStringList drawings = sources.entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(drawings.isEmpty());
    for (const QString& name : drawings) {
        QFile file(sources.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray svg = file.readAll();
        // Index 0 holds the English edition and index 1 the Russian one; note texts of a single
        // character count as symbols.
        std::multiset<QString> notes[2];
        std::multiset<QString> symbols[2];
        int k = 0;
        for (const char* language : {"en", "ru"}) {
            const QByteArray drawn = DrawingInLanguage(svg, QString::fromLatin1(language));
            ASSERT_FALSE(drawn.isEmpty()) << name.toStdString();
            for (const auto& t : korvex::pictures::SvgTextsOf(drawn)) {
                (t.cssClass == QLatin1String("note") && t.text.size() > 1 ? notes : symbols)[k].insert(t.text);
            }
            ++k;
        }
        // Words differ between the editions, so only their counts are compared; symbols must match
        // exactly.
        EXPECT_EQ(notes[0].size(), notes[1].size()) << name.toStdString() << ": a word without its translation";
        EXPECT_EQ(symbols[0], symbols[1]) << name.toStdString() << ": symbols read the same in both editions";
        // A drawing that holds words must show different words in the two editions.
        if (!notes[0].empty()) {
            EXPECT_NE(notes[0], notes[1]) << name.toStdString();
        }
    }
}

// One input drawing, the language to resolve it for and the expected result.
struct LanguageCase {
    const char* name;
    const char* language;
    const char* svg;
    const char* drawn;  // what remains, blanks between elements aside
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawingLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DrawingLanguage, KeepsTheFirstChoiceOfTheLanguage)
{
    const LanguageCase& c = GetParam();
    QString error;
    QString drawn = QString::fromUtf8(DrawingInLanguage(QByteArray(c.svg), QString::fromLatin1(c.language), &error));
    // Whitespace between tags is dropped and the ends are trimmed, so the expected strings need
    // not repeat the input's line breaks.
    drawn = drawn.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><")).trimmed();
    EXPECT_EQ(drawn.toStdString(), std::string(c.drawn)) << error.toStdString();
    // An error message must come exactly when the result is empty: "NoChoiceLeft" still yields
    // "<svg/>" with no error, while "NotXml" yields nothing and an error.
    EXPECT_EQ(error.isEmpty(), !drawn.isEmpty());
}

// The cases fix the choice rules. A switch keeps only its first child that either lists the
// language in systemLanguage ("ru-RU" counting for "ru") or has no condition, and the kept child
// loses the attribute. An element outside a switch whose condition fails is removed, while
// comments stay. A switch with no match vanishes. The output starts with an XML declaration, and
// input that is not XML gives an empty result.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingLanguage,
    ::testing::Values(
        LanguageCase{"RussianChoice", "ru",
                     "<svg><switch>\n<text systemLanguage=\"ru\" x=\"1\">магнит</text>\n<text x=\"2\">magnet</text>\n"
                     "</switch></svg>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg><text x=\"1\">магнит</text></svg>"},
        LanguageCase{"FallbackForEnglish", "en",
                     "<svg><switch><text systemLanguage=\"ru\">магнит</text><text>magnet</text></switch></svg>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg><text>magnet</text></svg>"},
        LanguageCase{"TagWithRegion", "ru",
                     "<svg><switch><g systemLanguage=\"en-GB, ru-RU\"><text>a</text></g><text>b</text></switch></svg>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg><g><text>a</text></g></svg>"},
        LanguageCase{"OnlyTheFirstMatch", "ru",
                     "<svg><switch><text>first</text><text systemLanguage=\"ru\">second</text></switch></svg>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg><text>first</text></svg>"},
        LanguageCase{"ConditionOutsideASwitch", "en",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\"><!-- note --><text systemLanguage=\"ru\">магнит</text>"
                     "<rect width=\"1\"/></svg>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg xmlns=\"http://www.w3.org/2000/svg\"><!-- note "
                     "--><rect width=\"1\"/></svg>"},
        LanguageCase{"NoChoiceLeft", "ru", "<svg><switch><text systemLanguage=\"de\">Magnet</text></switch></svg>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg/>"},
        LanguageCase{"NotXml", "ru", "<svg><switch></svg>", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- help paragraphs ------------------------------------------------------------
#ifdef KORVEX_HELP_DIR

// The paragraph of each type in the help's geometry fragment names every input
// box of the type.
std::string ReadText(const char* path)
{
    // An unreadable file yields an empty string, which Section passes on as empty and the
    // assertions then reject.
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// Cuts the text from the first `from` up to, but not including, the next `to` found after it, or
// to the end when `to` is empty or absent; a missing `from` gives an empty result. Searching only
// past `from` stops a `to` that begins `from`, as "<h2>" does, from matching at the start:
// "<h2>A</h2>x<h2>B" cut from "<h2>A" to "<h2>" gives "<h2>A</h2>x".
std::string Section(const std::string& text, const std::string& from, const std::string& to)
{
    const auto a = text.find(from);
    if (a == std::string::npos) {
        return {};
    }
    const auto b = to.empty() ? std::string::npos : text.find(to, a + from.size());
    return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The help topics describe each type as its picture draws it.
TEST(HelpGeometry, EachTypeParagraphNamesAllItsInputs)
{
    // Each help file is first narrowed to its section on the types, which ends at the next level-2
    // heading.
    const std::string elements =
        Section(ReadText(KORVEX_HELP_DIR "/elements.htm"), "<h2>The six element types</h2>", "<h2>");
    const std::string systems = Section(ReadText(KORVEX_HELP_DIR "/systems.htm"), "<h2><a name=\"types\">", "<h2>");
    ASSERT_FALSE(elements.empty());
    ASSERT_FALSE(systems.empty());
    // Grid and plane inputs are shared by several element types. with() appends them to a type's
    // own inputs, so type 4 expects A, B, H and the seven plane names.
    const std::vector<std::string> grid = {"r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z"};
    const std::vector<std::string> plane = {"X1_beg", "X1_end", "step_X1", "Y1_beg", "Y1_end", "step_Y1", "Z1"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::vector<std::string>> elementLabels = {with({"d", "D", "H"}, grid),
                                                                 with({"d", "D", "H"}, grid),
                                                                 with({"d", "D", "H", "fi_a"}, grid),
                                                                 with({"A", "B", "H"}, plane),
                                                                 with({"R1", "R2", "H", "fi_c", "fi_a"}, grid),
                                                                 with({"a", "b", "c", "H", "F"}, plane)};
    for (std::size_t k = 0; k < elementLabels.size(); ++k) {
        const std::string head = "<h3>Type " + std::to_string(k + 1) + ":";
        // The last type's paragraph has no following heading, so it runs to the end of the
        // section.
        const std::string next = k + 1 < elementLabels.size() ? "<h3>Type " + std::to_string(k + 2) + ":" : "";
        const std::string para = Section(elements, head, next);
        ASSERT_FALSE(para.empty()) << head;
        for (const auto& l : elementLabels[k]) {
            // Each input must appear as a <code> element holding exactly its name.
            EXPECT_NE(para.find("<code>" + l + "</code>"), std::string::npos) << "element type " << k + 1 << ": " << l;
        }
    }
    const auto pictures = DimensionPictures();
    // Assembly type k is anchored as "type" k and checked against the labels of
    // DimensionPictures()[3 + k]: ":/bitmap/137" for type 1 through ":/bitmap/1050" for type 11.
    for (int k = 1; k <= 11; ++k) {
        const std::string head = "<h3><a name=\"type" + std::to_string(k) + "\">";
        const std::string next = k < 11 ? "<h3><a name=\"type" + std::to_string(k + 1) + "\">" : "";
        const std::string para = Section(systems, head, next);
        ASSERT_FALSE(para.empty()) << head;
        for (const auto& l : pictures[3 + k].labels) {
            EXPECT_NE(para.find("<code>" + l + "</code>"), std::string::npos) << "assembly type " << k << ": " << l;
        }
    }
}

#endif

}  // namespace
