// A request to stop that long work asks about as it goes.
#pragma once

namespace korvex {

// Asked by a kernel between its samples and by a driver between its points:
// once it answers true the work under way is abandoned, its results left
// without value. The run's RunControl is one; tests give their own.
class StopSignal {
public:
    [[nodiscard]] virtual bool Requested() const = 0;

protected:
    StopSignal() = default;
    StopSignal(const StopSignal&) = default;
    StopSignal& operator=(const StopSignal&) = default;
    ~StopSignal() = default;
};

// Whether `stop`, which may be absent, asks to stop now.
inline bool StopAsked(const StopSignal* stop)
{
    return stop != nullptr && stop->Requested();
}

}  // namespace korvex
