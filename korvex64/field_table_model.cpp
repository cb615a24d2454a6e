#include "korvex64/field_table_model.h"

#include "korvex64/number_texts.h"

#include <QSize>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace korvex64 {
namespace {

// `count` limited to 0 ... min(allocated, held): the tables are read no
// further than they hold, whatever the counts say.
int Within(std::int32_t count, std::int32_t allocated, std::size_t held)
{
    const auto limit = std::min<std::int64_t>(allocated, static_cast<std::int64_t>(held));
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(limit, 0)));
}

// The block of table `table`; empty when the set has no such table.
std::span<const float> Block(const korvex::FieldTableSet& t, int table)
{
    switch (table) {
    case 0:
        return {t.pHrData.data(), t.pHrData.size()};
    case 1:
        return {t.pHzData.data(), t.pHzData.size()};
    case 2:
        return {t.pHfiData.data(), t.pHfiData.size()};
    default:
        return {};
    }
}

// The smallest and the largest finite products of the values with `scale`,
// in single precision as the cells show them (of two zeros the negative one
// is the smaller: it is written with its sign), and one value of each kind
// whose product has no finite value: +inf, -inf, NaN.
struct Extremes {
    bool finite = false;
    float low = 0.0f;
    float high = 0.0f;
    std::optional<float> nonFinite[3];
};

// A float's bits as an integer that orders finite floats as their values,
// a negative zero below a positive one; the same function turns it back.
constexpr std::int32_t OrderKey(std::int32_t bits)
{
    return bits ^ ((bits >> 31) & 0x7FFFFFFF);
}

Extremes ExtremesOf(std::span<const float> values, float scale)
{
    // One pass of integer comparisons without branches (tables hold
    // millions of cells); values without a finite product are looked up
    // only where the pass met one.
    constexpr std::int32_t kExponent = 0x7F800000;
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
    std::int32_t high = std::numeric_limits<std::int32_t>::min();
    std::uint32_t nonFinite = 0;
    for (const float value : values) {
        const auto bits = std::bit_cast<std::int32_t>(value * scale);
        const bool finite = (bits & kExponent) != kExponent;
        const std::int32_t key = OrderKey(bits);
        low = std::min(low, finite ? key : std::numeric_limits<std::int32_t>::max());
        high = std::max(high, finite ? key : std::numeric_limits<std::int32_t>::min());
        nonFinite += finite ? 0u : 1u;
    }
    Extremes e;
    e.finite = low <= high;
    e.low = std::bit_cast<float>(OrderKey(low));
    e.high = std::bit_cast<float>(OrderKey(high));
    if (nonFinite == 0) {
        return e;
    }
    for (const float value : values) {
        const float product = value * scale;
        if (!std::isfinite(product)) {
            e.nonFinite[std::isnan(product) ? 2 : product > 0.0f ? 0 : 1] = value;
        }
    }
    return e;
}

}  // namespace

FieldTableModel::FieldTableModel(std::shared_ptr<const korvex::FieldTableSet> tables, int table, QString corner)
    : m_tables(std::move(tables)), m_corner(std::move(corner))
{
    if (!m_tables) {
        return;
    }
    const korvex::FieldTableSet& t = *m_tables;
    const std::span<const float> block = Block(t, table);
    const std::size_t cells =
        static_cast<std::size_t>(std::max(t.nAlloc1, 0)) * static_cast<std::size_t>(std::max(t.nAlloc2, 0));
    if (block.empty() || block.size() < cells) {
        return;
    }
    m_values = block.first(cells);
    m_rowLength = static_cast<std::size_t>(std::max(t.nAlloc2, 0));
    m_rows = Within(t.nAxis2, t.nAlloc2, t.pAxis2.size());
    m_columns = Within(t.nAxis1, t.nAlloc1, t.pAxis1.size()) + 1;
}

int FieldTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int FieldTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

std::span<const float> FieldTableModel::Column(int column) const
{
    // Column c > 0 is the table's row of first-axis index c - 1.
    return m_values.subspan(static_cast<std::size_t>(column - 1) * m_rowLength, static_cast<std::size_t>(m_rows));
}

QString FieldTableModel::CellText(int row, int column) const
{
    if (column == 0) {
        return AxisLabelText(m_tables->pAxis2[static_cast<std::size_t>(row)]);
    }
    return TableCellText(Column(column)[static_cast<std::size_t>(row)], m_tables->Md);
}

QVariant FieldTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::SizeHintRole:
        if (static_cast<std::size_t>(index.column()) < m_cellWidths.size()) {
            return QSize(m_cellWidths[static_cast<std::size_t>(index.column())], m_cellHeight);
        }
        return {};
    default:
        return {};
    }
}

void FieldTableModel::SetCellSizes(std::vector<int> columnWidths, int height)
{
    m_cellWidths = std::move(columnWidths);
    m_cellHeight = height;
}

QVariant FieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return section == 0 ? m_corner : AxisHeaderText(m_tables->pAxis1[static_cast<std::size_t>(section - 1)]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

Qt::ItemFlags FieldTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QStringList FieldTableModel::WidestTextCandidates(int column) const
{
    if (column < 0 || column >= m_columns || m_rows == 0) {
        return {};
    }
    if (column == 0) {
        const auto labels = std::span<const float>(m_tables->pAxis2.data(), static_cast<std::size_t>(m_rows));
        const Extremes e = ExtremesOf(labels, 1.0f);
        return {AxisLabelText(e.low), AxisLabelText(e.high)};
    }
    const float md = m_tables->Md;
    const Extremes e = ExtremesOf(Column(column), md);
    QStringList candidates;
    if (e.finite) {
        // A finite product is written as the cell writes it.
        candidates << ResultText(e.low) << ResultText(e.high);
    }
    for (const std::optional<float>& value : e.nonFinite) {
        if (value) {
            candidates << TableCellText(*value, md);
        }
    }
    return candidates;
}

}  // namespace korvex64
