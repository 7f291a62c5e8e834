// SPDX-License-Identifier: GPL-3.0-or-later
// The search's sentinel score, the one definition of 999999.
#pragma once

#include <cstdint>

namespace Search {

// The sentinel scores of a level without moves: Infinity where colour 0 has no
// reply, -Infinity where colour 1 has no move. Above every score a position can have.
constexpr std::int32_t Infinity = 999999;

} // namespace Search
