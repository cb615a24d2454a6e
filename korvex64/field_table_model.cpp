#include "korvex64/field_table_model.h"

#include "core/runtime/parallel_grid.h"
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

// Extremes as order keys while they are gathered.
struct Keys {
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
    std::int32_t high = std::numeric_limits<std::int32_t>::min();
    std::uint32_t nonFinite = 0;
};

Keys KeysOf(std::span<const float> values, float scale, Keys keys)
{
    // One pass of integer comparisons without branches (tables hold
    // millions of cells).
    constexpr std::int32_t kExponent = 0x7F800000;
    for (const float value : values) {
        const auto bits = std::bit_cast<std::int32_t>(value * scale);
        const bool finite = (bits & kExponent) != kExponent;
        const std::int32_t key = OrderKey(bits);
        keys.low = std::min(keys.low, finite ? key : std::numeric_limits<std::int32_t>::max());
        keys.high = std::max(keys.high, finite ? key : std::numeric_limits<std::int32_t>::min());
        keys.nonFinite += finite ? 0u : 1u;
    }
    return keys;
}

// `columns` spans of values: the extremes of them all; values without a
// finite product are looked up only in spans where the pass met one.
template <class Columns>
Extremes ExtremesOf(const Columns& columns, std::size_t count, float scale)
{
    // Spans are shared out among the cores in slices; each slice gathers its own keys.
    constexpr std::size_t kSlice = 64;
    std::vector<Keys> slices((count + kSlice - 1) / kSlice);
    const auto gather = [&](std::size_t s) {
        Keys keys;
        for (std::size_t c = s * kSlice; c < std::min(count, (s + 1) * kSlice); ++c) {
            keys = KeysOf(columns(c), scale, keys);
        }
        slices[s] = keys;
    };
    if (slices.size() > 1) {
        korvex::ParallelFor(slices.size(), korvex::DefaultThreadCount(), gather);
    } else if (!slices.empty()) {
        gather(0);
    }
    Keys all;
    for (const Keys& keys : slices) {
        all.low = std::min(all.low, keys.low);
        all.high = std::max(all.high, keys.high);
        all.nonFinite += keys.nonFinite;
    }
    Extremes e;
    e.finite = all.low <= all.high;
    e.low = std::bit_cast<float>(OrderKey(all.low));
    e.high = std::bit_cast<float>(OrderKey(all.high));
    for (std::size_t c = 0; c < count && all.nonFinite != 0; ++c) {
        for (const float value : columns(c)) {
            const float product = value * scale;
            if (!std::isfinite(product)) {
                e.nonFinite[std::isnan(product) ? 2 : product > 0.0f ? 0 : 1] = value;
            }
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
        if (m_cellWidths.empty()) {
            return {};
        }
        return QSize(m_cellWidths[std::min(static_cast<std::size_t>(index.column()), m_cellWidths.size() - 1)],
                     m_cellHeight);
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

QStringList FieldTableModel::WidestTextCandidates(int first, int last) const
{
    first = std::max(first, 0);
    last = std::min(last, m_columns - 1);
    if (first > last || m_rows == 0) {
        return {};
    }
    QStringList candidates;
    if (first == 0) {
        const auto labels = [this](std::size_t) {
            return std::span<const float>(m_tables->pAxis2.data(), static_cast<std::size_t>(m_rows));
        };
        const Extremes e = ExtremesOf(labels, 1, 1.0f);
        candidates << AxisLabelText(e.low) << AxisLabelText(e.high);
        if (++first > last) {
            return candidates;
        }
    }
    const float md = m_tables->Md;
    const auto columns = [this, first](std::size_t c) { return Column(first + static_cast<int>(c)); };
    const Extremes e = ExtremesOf(columns, static_cast<std::size_t>(last - first + 1), md);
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

QStringList FieldTableModel::WidestHeaderCandidates(int first, int last) const
{
    first = std::max(first, 1);
    last = std::min(last, m_columns - 1);
    if (first > last) {
        return {};
    }
    // The axis values' "%.1f", or exponent form, is longest at the extremes.
    const auto axis = [this, first, last](std::size_t) {
        return std::span<const float>(m_tables->pAxis1.data() + (first - 1),
                                      static_cast<std::size_t>(last - first + 1));
    };
    const Extremes e = ExtremesOf(axis, 1, 1.0f);
    return {AxisHeaderText(e.low), AxisHeaderText(e.high)};
}

}  // namespace korvex64
