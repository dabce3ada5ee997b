// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Room asked for where memory may run short: what cannot be had whole is
// asked for again in halves, so that as much as fits is kept.

#include <QtGlobal>
#include <new>

namespace halloffame {

// Reserves room in `container` for `wanted` elements or, when memory runs
// short, for its size and the largest of half, a quarter, … of the rest that
// memory gives. Returns the room it has; never throws std::bad_alloc.
template <typename Container>
qsizetype reserveWhatFits(Container& container, qsizetype wanted)
{
    const qsizetype held = qsizetype(container.size());
    for (qsizetype more = wanted - held; more > 0; more /= 2) {
        try {
            container.reserve(held + more);
            break;
        } catch (const std::bad_alloc&) {
        }
    }
    return qsizetype(container.capacity());
}

} // namespace halloffame
