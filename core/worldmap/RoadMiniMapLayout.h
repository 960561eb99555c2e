#pragma once
// Where the gates, the car and the flag of a road drive stand along the road, as fractions of the
// region's road path: the gates spread over the road with a lead-in before the first, the car
// half a gate spacing before the gate it heads for, and at the very end once the road is done.
#include <algorithm>

namespace quendal::roadminimap {

// Gate i of n.
inline double gateFraction(int i, int n) { return (i + 1.5) / (n + 1.5); }

// The car heading for gate `index` of n, or at the end when `finished`.
inline double carFraction(int index, int n, bool finished)
{
    const double p = finished ? n + 0.5 : index;
    return (p + 1) / (n + 1.5);
}

// The gate number a reader hears: the gate ahead, never past the last one.
inline int gateNumber(int index, int n) { return std::min(index + 1, n); }

} // namespace quendal::roadminimap
