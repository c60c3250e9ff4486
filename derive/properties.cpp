// SPDX-License-Identifier: MIT
#include "derive/properties.h"

#include "equations/float_errors.h"
#include "equations/float_flags.h"

#include <cmath>

namespace halorin::derive {

namespace sw = seawater;

namespace {

constexpr std::array<PropertyInfo, propertyCount> infos = {{
    {Property::conductivityRatio, "conductivity-ratio", "",
     "Conductivity Ratio to Standard Seawater"},
    {Property::salinity, "salinity", "PSU", "Salinity, Practical, PSS-78"},
    {Property::depth, "depth", "m", "Depth"},
    {Property::sigmaT, "sigma-t", "kg/m^3", "Density Anomaly sigma-t"},
    {Property::sigmaTheta, "sigma-theta", "kg/m^3", "Density Anomaly sigma-theta"},
    {Property::density, "density", "kg/m^3", "Density, In Situ"},
    {Property::specificVolumeAnomaly, "specific-volume-anomaly", "1e-8 m^3/kg",
     "Specific Volume Anomaly"},
    {Property::potentialTemperature, "potential-temperature", "", "Potential Temperature"},
    {Property::specificHeat, "specific-heat", "J/(kg K)", "Specific Heat"},
    {Property::lapseRate, "lapse-rate", "deg C/1000 dbar", "Adiabatic Lapse Rate"},
    {Property::freezingPoint, "freezing-point", "IPTS-68, deg C", "Freezing Point"},
    {Property::soundSpeed, "sound-speed", "m/s", "Sound Velocity, Chen-Millero"},
}};

constexpr std::size_t index(Property property)
{
    return static_cast<std::size_t>(property);
}

// The ranges the formulas were published for (UNESCO 1983): salinity, temperature (IPTS-68)
// and pressure; a value outside is computed all the same and counted.
struct Range
{
    double salinityMin, salinityMax, temperatureMin, temperatureMax, pressureMin, pressureMax;
};
constexpr Range pss78 {2, 42, -2, 35, 0, 10000};
constexpr Range eos80 {0, 42, -2, 40, 0, 10000};
constexpr Range cpsw {0, 40, 0, 35, 0, 10000};
constexpr Range atg {0, 40, -2, 40, 0, 10000};
constexpr Range freezing {4, 40, -1e300, 1e300, 0, 500};
constexpr Range svel {0, 40, 0, 40, 0, 10000};

bool outside(const Range &range, double s, double t, double p)
{
    return !(s >= range.salinityMin && s <= range.salinityMax && t >= range.temperatureMin
             && t <= range.temperatureMax && p >= range.pressureMin && p <= range.pressureMax);
}

// Runs one equation, through checkedFloat when checked: a floating-point error marks the
// property and leaves it missing. Unchecked, the caller looks at the flags once for the row.
template<bool checked, class F, class... Args> bool call(double &out, F &&f, Args... args)
{
    if constexpr (checked) {
        try {
            out = checkedFloat(f, args...);
        } catch (const FloatingPointError &) {
            return false;
        }
    } else {
        out = f(args...);
    }
    // A result that is no number is no result, flag or not.
    return std::isfinite(out);
}

template<bool checked, class F, class... Args>
void compute(RowResult &result, Property property, F &&f, Args... args)
{
    const std::size_t i = index(property);
    result.present[i] = call<checked>(result.value[i], f, args...);
    result.floatError[i] = !result.present[i];
}

// A value an unchecked evaluation gave for more than one property.
void store(RowResult &result, Property property, double value)
{
    const std::size_t i = index(property);
    result.value[i] = value;
    result.present[i] = std::isfinite(value);
    result.floatError[i] = !result.present[i];
}

double densityAnomaly(double s, double t, double p)
{
    return sw::stateAnomalies(s, t, p).densityAnomaly;
}

double specificVolumeAnomaly(double s, double t, double p)
{
    return sw::stateAnomalies(s, t, p).specificVolumeAnomaly;
}

double ratioFromSalinity(double s, double t, double p)
{
    return sw::sal78(s, t, p, 1);
}

double salinityFromRatio(double r, double t, double p)
{
    return sw::sal78(r, t, p, 0);
}

} // namespace

Latitude latitudeOf(double degrees)
{
    return {degrees, sw::depthLatitudeTerm(degrees)};
}

const std::array<PropertyInfo, propertyCount> &propertyInfos()
{
    return infos;
}

const PropertyInfo &info(Property property)
{
    return infos[index(property)];
}

std::optional<Property> propertyFromName(std::string_view name)
{
    for (const auto &entry : infos) {
        if (name == entry.name)
            return entry.property;
    }
    return std::nullopt;
}

std::string propertyUnit(Property property, TemperatureScale inputScale)
{
    if (property == Property::potentialTemperature)
        return std::string(scaleName(inputScale)) + ", deg C";
    return info(property).unit;
}

namespace {

template<bool checked>
void computeRowWith(const Settings &settings, const RowInput &input, RowResult &result)
{
    result.present.fill(false);
    result.floatError.fill(false);
    result.outsideRange.fill(false);
    const auto &want = settings.wanted;
    const auto wanted = [&](Property property) { return want[index(property)]; };
    const bool hasP = input.pressure.has_value();
    const double p = input.pressure.value_or(0);

    if (wanted(Property::depth) && hasP && settings.latitude)
        compute<checked>(result, Property::depth, sw::depthFromPressureAt, p,
                         settings.latitude->depthTerm, 0.0);

    double t = 0;
    bool hasT = false;
    if (input.temperature) {
        if (settings.scale == TemperatureScale::its90) {
            hasT = call<checked>(t, sw::t68FromT90, *input.temperature);
        } else {
            t = *input.temperature;
            hasT = true;
        }
    }

    // Salinity, and the ratio: one from the other.
    const std::size_t ratio = index(Property::conductivityRatio);
    const std::size_t salinity = index(Property::salinity);
    if (settings.salinityInput) {
        if (input.conductivityOrSalinity) {
            result.value[salinity] = *input.conductivityOrSalinity;
            result.present[salinity] = true;
            if (wanted(Property::conductivityRatio) && hasT && hasP) {
                compute<checked>(result, Property::conductivityRatio, ratioFromSalinity,
                                 result.value[salinity], t, p);
                result.outsideRange[ratio] = outside(pss78, result.value[salinity], t, p);
            }
        }
    } else if (input.conductivityOrSalinity) {
        const auto unit = settings.unit;
        compute<checked>(
            result, Property::conductivityRatio,
            [unit](double c) {
                return sw::ratioFromConductivity(sw::conductivityToSiemensPerMetre(c, unit));
            },
            *input.conductivityOrSalinity);
        if (result.present[ratio] && hasT && hasP) {
            compute<checked>(result, Property::salinity, salinityFromRatio, result.value[ratio], t,
                             p);
            if (result.present[salinity])
                result.outsideRange[salinity] = outside(pss78, result.value[salinity], t, p);
        }
    }
    const bool hasS = result.present[salinity];
    const double s = result.value[salinity];
    if (hasS && hasP && wanted(Property::freezingPoint)) {
        compute<checked>(result, Property::freezingPoint, sw::freezingPoint, s, p);
        result.outsideRange[index(Property::freezingPoint)] = outside(freezing, s, 0, p);
    }
    if (!(hasS && hasT))
        return;
    // Unchecked, one evaluation of the equation of state at P serves density, the specific
    // volume anomaly and sigma-t, and the potential temperature's first step gives the lapse
    // rate; a row that raised a flag is computed again, checked, one equation at a time.
    const bool atPressure
        = hasP && (wanted(Property::density) || wanted(Property::specificVolumeAnomaly));
    std::optional<sw::StateAnomaliesWithSurface> state;
    if constexpr (!checked) {
        if (atPressure)
            state = sw::stateAnomaliesWithSurface(s, t, p);
    }
    if (wanted(Property::sigmaT)) {
        if (state)
            store(result, Property::sigmaT, state->surface.densityAnomaly);
        else
            compute<checked>(result, Property::sigmaT, densityAnomaly, s, t, 0.0);
        result.outsideRange[index(Property::sigmaT)] = outside(eos80, s, t, 0);
    }
    if (!hasP)
        return;

    if (atPressure) {
        if (state) {
            store(result, Property::specificVolumeAnomaly, state->atPressure.specificVolumeAnomaly);
            store(result, Property::density,
                  sw::inSituDensityFromAnomaly(state->atPressure.densityAnomaly));
        } else {
            compute<checked>(result, Property::density, sw::inSituDensity, s, t, p);
            compute<checked>(result, Property::specificVolumeAnomaly, specificVolumeAnomaly, s, t,
                             p);
        }
        for (const Property property : {Property::density, Property::specificVolumeAnomaly}) {
            result.present[index(property)] = result.present[index(property)] && wanted(property);
            result.outsideRange[index(property)] = outside(eos80, s, t, p);
        }
    }
    std::optional<double> lapseRate; // per dbar
    const auto potentialTemperatureTo = [&](double &out, double reference) {
        if constexpr (checked) {
            return call<checked>(out, sw::potentialTemperature, s, t, p, reference);
        } else {
            const auto both = sw::potentialTemperatureWithLapseRate(s, t, p, reference);
            lapseRate = both.lapseRate;
            out = both.potentialTemperature;
            return std::isfinite(out);
        }
    };
    if (wanted(Property::potentialTemperature) || wanted(Property::sigmaTheta)) {
        const std::size_t theta = index(Property::potentialTemperature);
        const bool thetaOutside = outside(atg, s, t, p);
        // sigma-theta is always the anomaly at the surface, of the potential temperature there.
        double theta0 = 0;
        bool hasTheta0 = false;
        if (wanted(Property::sigmaTheta)) {
            hasTheta0 = potentialTemperatureTo(theta0, 0.0);
            result.floatError[index(Property::sigmaTheta)] = !hasTheta0;
            if (hasTheta0) {
                compute<checked>(result, Property::sigmaTheta, densityAnomaly, s, theta0, 0.0);
                result.outsideRange[index(Property::sigmaTheta)]
                    = thetaOutside || outside(eos80, s, theta0, 0);
            }
        }
        if (wanted(Property::potentialTemperature)) {
            if (hasTheta0 && settings.referencePressure == 0) {
                result.value[theta] = theta0;
                result.present[theta] = true;
            } else {
                result.present[theta]
                    = potentialTemperatureTo(result.value[theta], settings.referencePressure);
                result.floatError[theta] = !result.present[theta];
            }
            result.outsideRange[theta] = thetaOutside;
            // Written on the input's scale.
            if (result.present[theta] && settings.scale == TemperatureScale::its90)
                compute<checked>(result, Property::potentialTemperature, sw::t90FromT68,
                                 result.value[theta]);
        }
    }
    if (wanted(Property::specificHeat)) {
        compute<checked>(result, Property::specificHeat, sw::specificHeat, s, t, p);
        result.outsideRange[index(Property::specificHeat)] = outside(cpsw, s, t, p);
    }
    if (wanted(Property::lapseRate)) {
        if (lapseRate)
            store(result, Property::lapseRate, sw::lapseRatePer1000Decibar(*lapseRate));
        else
            compute<checked>(result, Property::lapseRate, sw::adiabaticLapseRatePer1000Decibar, s,
                             t, p);
        result.outsideRange[index(Property::lapseRate)] = outside(atg, s, t, p);
    }
    if (wanted(Property::soundSpeed)) {
        compute<checked>(result, Property::soundSpeed, sw::soundSpeed, s, t, p);
        result.outsideRange[index(Property::soundSpeed)] = outside(svel, s, t, p);
    }
}

} // namespace

// The flags are tested once for the whole row, which costs a fraction of clearing and testing
// them around each equation; only a row that finds one set is computed again equation by
// equation, to find which outputs it spoils. Clearing stores and loads the whole x87
// environment, so it is done only after such a row: the flags are clear before every row but
// the first, and a flag left over from anything else (the first row, reading a number) costs
// that row the checked computation, whose calls clear them first, never a wrong output. Where
// plain arithmetic keeps no flags, every call is checked.
void computeRow(const Settings &settings, const RowInput &input, RowResult &result)
{
    const bool flagsKept = float_flags::keptByProcessor();
    if (flagsKept) {
        computeRowWith<false>(settings, input, result);
        if (float_flags::test() == 0)
            return;
    }
    computeRowWith<true>(settings, input, result);
    if (flagsKept)
        float_flags::clear();
}

} // namespace halorin::derive
