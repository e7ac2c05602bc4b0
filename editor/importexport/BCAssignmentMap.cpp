/*
 * Compares side and six bounds exactly, so surfaces share a map entry only when all seven values
 * are equal.
 */
#include "BCAssignmentMap.h"

#include <tuple>

bool BCAssignmentKey::operator<(const BCAssignmentKey & other) const {
	const KORVINA::Range & a = m_range;
	const KORVINA::Range & b = other.m_range;
	return std::tie(m_location, a.m_left, a.m_bottom, a.m_back, a.m_right, a.m_top, a.m_front)
		< std::tie(other.m_location, b.m_left, b.m_bottom, b.m_back, b.m_right, b.m_top, b.m_front);
}
