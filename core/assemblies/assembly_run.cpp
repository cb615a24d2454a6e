/*
 * Runs one assembly calculation of any type on copies of the caller's parameters, curve record and
 * results, and reports how it ended. RunAssemblyCalculation checks the material index, then
 * RunMethod dispatches on the type's described method and turns each method's failure return into
 * its own outcome. If the method completes, CheckPresented tests the fields the type presents.
 * Only when every step yields Complete are the three copies written back to the caller. Any other
 * outcome leaves the caller's values untouched.
 */
#include "core/assemblies/assembly_run.h"

#include "core/assemblies/assembly.h"
#include "core/assemblies/attraction_force.h"
#include "core/assemblies/radial_gap.h"

#include <cmath>

namespace korvex {
namespace {

// The method's own outcome, before the results are looked at.
AssemblyRunOutcome RunMethod(const AssemblyTypeDescription& type, AssemblyParams& params,
                             const MaterialCatalogue& catalogue, std::int32_t materialIndex, MaterialRecord& record,
                             AssemblyResults& results)
{
    // LoadLine reports false as NoWorkingPoint and RadialGap reports it as NoCrossing.
    // AttractionForce has no failure return. None, and any value no case names, falls out of the
    // switch to Refused.
    switch (type.method) {
    case AssemblyMethod::LoadLine:
        return CalculateAssembly(type.type, params, catalogue, materialIndex, record, results)
                   ? AssemblyRunOutcome::Complete
                   : AssemblyRunOutcome::NoWorkingPoint;
    case AssemblyMethod::RadialGap:
        return CalculateRadialGapSystem(params, catalogue, materialIndex, record, results)
                   ? AssemblyRunOutcome::Complete
                   : AssemblyRunOutcome::NoCrossing;
    case AssemblyMethod::AttractionForce:
        // This method has no way to report failure, so it is always Complete here. Its results
        // still pass through CheckPresented, which is how a force that overflows becomes
        // NotFinite.
        CalculateAttractionForce(params, catalogue, materialIndex, record, results);
        return AssemblyRunOutcome::Complete;
    case AssemblyMethod::None:
        break;
    }
    return AssemblyRunOutcome::Refused;
}

// Whether the results the type presents can be shown: all finite, then
// each within its rule.
AssemblyRunOutcome CheckPresented(const AssemblyTypeDescription& type, const AssemblyResults& results)
{
    // Finiteness is checked over every presented field before any rule is tested. A run with both
    // a NaN and a rule break is therefore reported as NotFinite. Entries whose field is null are
    // skipped in both passes.
    for (const PresentedResult& shown : type.shown) {
        if (shown.field != nullptr && !std::isfinite(results.*shown.field)) {
            return AssemblyRunOutcome::NotFinite;
        }
    }
    for (const PresentedResult& shown : type.shown) {
        if (shown.field != nullptr && !KeepsRule(shown.rule, results.*shown.field)) {
            return AssemblyRunOutcome::OutsideMethod;
        }
    }
    return AssemblyRunOutcome::Complete;
}

}  // namespace

AssemblyRunResult RunAssemblyCalculation(AssemblyType type, AssemblyParams& params, const MaterialCatalogue& catalogue,
                                         std::int32_t materialIndex, MaterialRecord& record, AssemblyResults& results)
{
    const AssemblyTypeDescription& description = Describe(type);
    AssemblyRunResult run;
    // The curve form is set before the index check, so even a Refused run reports the form its
    // type would leave.
    run.curveForm = description.method == AssemblyMethod::RadialGap ? CurveForm::Induction : CurveForm::Magnetization;
    // Both ends of the index are checked here, before any copy or catalogue call. The run's
    // default outcome Refused is what gets returned.
    if (materialIndex < 0 || materialIndex >= catalogue.size()) {
        return run;
    }

    // The calculation works on copies; only a complete one becomes the caller's.
    AssemblyParams newParams = params;
    MaterialRecord newRecord = record;
    AssemblyResults newResults = results;
    // The method may rewrite newParams, for example c for type 6 or delta for type 10. Because it
    // works on copies, a later failure cannot leak those changes to the caller.
    run.outcome = RunMethod(description, newParams, catalogue, materialIndex, newRecord, newResults);
    if (run.outcome == AssemblyRunOutcome::Complete) {
        run.outcome = CheckPresented(description, newResults);
    }
    if (run.outcome != AssemblyRunOutcome::Complete) {
        return run;
    }
    // The write-back happens only after both the method and the presented-result check return
    // Complete.
    params = newParams;
    record = newRecord;
    results = newResults;
    return run;
}

}  // namespace korvex
