#pragma once

#include "kit/renderchoice.h"

#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

// The renderer the program's windows take on this machine, for the benchmarks that draw: the
// program and its yardstick draw with the same one, or their ratio says nothing of the program.
namespace BenchRenderer {

[[nodiscard]] inline const char *name()
{
    return RenderChoice::wantsSoftware() ? "Qt Quick software renderer (no GPU here)"
                                         : "Qt Quick default (OpenGL)";
}

// Takes the program's renderer for this process and names it in the benchmark's output; call it
// before the QGuiApplication is made.
inline void takeTheProgramsRenderer()
{
    RenderChoice::applyForThisMachine();
    benchmark::AddCustomContext("renderer", name());
}

} // namespace BenchRenderer
