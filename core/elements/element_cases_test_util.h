// What the element run's tests and the field benchmarks share: one magnet of
// each element type with two grids over it, written once so that a benchmark
// times the element the tests check, and a scratch directory for the result
// files. A header of its own, included by tests and benchmarks only, so that
// none of it reaches the program.
#pragma once

#include "core/elements/element_types.h"
#include "core/results/field_tables.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace korvex::testing_util {

// One axis of a grid: its first value, its last and its step.
struct AxisRange {
    float beg = 0.0f;
    float end = 0.0f;
    float step = 0.0f;
};

struct ElementCase {
    ElementType type = ElementType::None;
    // The magnet's dimensions; for a grid in a plane also the plane's Z1.
    ElementParams magnet;
    // 3 x 2 points (first axis x second axis): the tests' grid, from which the
    // golden files' cases are made.
    AxisRange fewFirst;
    AxisRange fewSecond;
    // 41 x 41 points: the benchmarks' grid.
    AxisRange wideFirst;
    AxisRange wideSecond;
};

// In the chooser's order.
inline const std::array<ElementCase, kElementTypeCount> kElementCases{{
    {ElementType::AxialRing,
     {.d = 4.0f, .D = 10.0f, .H = 4.0f},
     {0.0f, 7.0f, 3.5f},
     {0.0f, 2.5f, 2.5f},
     {0.0f, 8.0f, 0.2f},
     {-4.0f, 4.0f, 0.2f}},
    {ElementType::RadialRing,
     {.d = 4.0f, .D = 10.0f, .H = 4.0f},
     {0.0f, 7.0f, 3.5f},
     {0.0f, 2.5f, 2.5f},
     {0.0f, 8.0f, 0.2f},
     {-4.0f, 4.0f, 0.2f}},
    {ElementType::DiametricRing,
     {.d = 4.0f, .D = 10.0f, .H = 4.0f, .fi_a = 0.7f},
     {0.0f, 7.0f, 3.5f},
     {0.0f, 2.5f, 2.5f},
     {0.0f, 8.0f, 0.2f},
     {-4.0f, 4.0f, 0.2f}},
    {ElementType::Plate,
     {.H = 2.0f, .A = 10.0f, .B = 20.0f, .Z1 = 1.5f},
     {-5.0f, 15.0f, 10.0f},
     {0.0f, 3.0f, 3.0f},
     {-20.0f, 20.0f, 1.0f},
     {-10.0f, 10.0f, 0.5f}},
    {ElementType::Segment,
     {.d = 10.0f, .D = 20.0f, .H = 5.0f, .fi_a = 0.2f, .fi_c = 1.0f},
     {5.0f, 25.0f, 10.0f},
     {0.0f, 3.0f, 3.0f},
     {0.0f, 40.0f, 1.0f},
     {-10.0f, 10.0f, 0.5f}},
    {ElementType::Trapezoid,
     {.H = 4.0f, .Z1 = 3.0f, .F = 8.0f, .a = 5.0f, .b = 10.0f, .c = 6.0f},
     {-2.0f, 2.0f, 2.0f},
     {0.0f, 3.0f, 3.0f},
     {-10.0f, 10.0f, 0.5f},
     {-10.0f, 10.0f, 0.5f}},
}};

enum class CaseGrid { Few, Wide };

// The case of `type` (1 to 6): its magnet over the grid asked for.
inline ElementParams CaseParams(ElementType type, CaseGrid grid)
{
    const ElementCase& c = kElementCases.at(static_cast<std::size_t>(type) - 1);
    ElementParams p = c.magnet;
    const ElementGrid axes = Describe(type).grid;
    const bool few = grid == CaseGrid::Few;
    for (const auto& [fields, range] : {std::pair{FirstAxisOf(axes), few ? c.fewFirst : c.wideFirst},
                                        std::pair{SecondAxisOf(axes), few ? c.fewSecond : c.wideSecond}}) {
        p.*fields.beg = range.beg;
        p.*fields.end = range.end;
        p.*fields.step = range.step;
    }
    return p;
}

// A fresh directory under the system's temporary one, removed with all it
// holds when the object goes.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& prefix = "korvex_")
        : m_path(std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace korvex::testing_util
