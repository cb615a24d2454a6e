// One field table of a calculation as the tables window lists it: a row per
// second-axis value, the row label ("%.1f") first, then a cell per first-axis
// value, the table's value times Md ("%f"). The model reads the calculation's
// tables where they lie, in a snapshot it shares with every other window
// showing them, and writes a cell's text only when a view asks for it.
#pragma once

#include "core/results/field_tables.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace korvex64 {

class FieldTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `table`: 0 the first table (Hr, Hx), 1 the second (Hz, Hy), 2 the third
    // (H_fi, Hz); `corner`: the header of the row labels' column. A table the
    // set does not hold, or holds for fewer cells than its counts say, gives
    // an empty model.
    FieldTableModel(std::shared_ptr<const korvex::FieldTableSet> tables, int table, QString corner);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The set the model reads.
    [[nodiscard]] const korvex::FieldTableSet* Tables() const { return m_tables.get(); }

    // The texts among which the widest cell of columns `first` to `last`
    // lies: those of their smallest and their largest value (the digits of
    // "%f" grow with the magnitude, and a minus sign only below zero) and one
    // of each text a cell without a finite value shows. One pass over the
    // values, on all cores; nothing else is formatted.
    [[nodiscard]] QStringList WidestTextCandidates(int first, int last) const;
    [[nodiscard]] QStringList WidestTextCandidates(int column) const { return WidestTextCandidates(column, column); }
    // Likewise the headers of columns `first` to `last` (1 and above).
    [[nodiscard]] QStringList WidestHeaderCandidates(int first, int last) const;

    // The size every cell asks for: the width its column's widest text needs
    // (`columnWidths` by column, the last one for every column after it) and
    // the height of one line; a view otherwise measures a cell's text for its
    // size, and a row of thousands of cells costs that many.
    void SetCellSizes(std::vector<int> columnWidths, int height);

private:
    [[nodiscard]] QString CellText(int row, int column) const;
    [[nodiscard]] std::span<const float> Column(int column) const;

    std::shared_ptr<const korvex::FieldTableSet> m_tables;
    std::span<const float> m_values;  // the table's block; empty when it cannot be shown
    std::size_t m_rowLength = 0;      // nAlloc2: values per first-axis index in the block
    int m_rows = 0;                   // nAxis2
    int m_columns = 0;                // nAxis1 + 1
    QString m_corner;
    std::vector<int> m_cellWidths;  // by column, the last for the rest; empty: the view measures
    int m_cellHeight = 0;
};

}  // namespace korvex64
