/*
 * Keeps stopwatches in one process-wide array indexed by slot number. A start and stop pair adds
 * its duration to the slot's total; invalid indices are ignored or give 0.
 */
#include "ODEKIT/TimingSlots.h"

#include <chrono>

namespace ODEKIT {

namespace {

struct Slot {
	std::chrono::steady_clock::time_point	m_start;
	/*! Duration of the last measurement in seconds. */
	double									m_last = 0;
	/*! Running total in seconds. */
	double									m_total = 0;
	/*! True between start and stop. */
	bool									m_running = false;
};

Slot g_slots[TS_NumSlots];

bool validSlot(int i) { return i >= 0 && i < TS_NumSlots; }

} // namespace


void timingStart(int i) {
	if (!validSlot(i))
		return;
	// Starting a running slot discards the open interval: starts at 0 s and 2 s with a stop at 5 s
	// add 3 s.
	g_slots[i].m_start = std::chrono::steady_clock::now();
	g_slots[i].m_last = 0;
	g_slots[i].m_running = true;
}


double timingStop(int i) {
	if (!validSlot(i))
		return 0;
	Slot & s = g_slots[i];
	// A repeated stop adds nothing and returns the last duration again.
	if (s.m_running) {
		s.m_last = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.m_start).count();
		s.m_total += s.m_last;
		s.m_running = false;
	}
	return s.m_last;
}


double timingTotal(int i) {
	return validSlot(i) ? g_slots[i].m_total : 0;
}


void timingReset(int i) {
	if (validSlot(i))
		g_slots[i].m_total = 0;
}


void timingResetAll() {
	for (int i = 0; i < TS_NumSlots; ++i)
		timingReset(i);
}

} // namespace ODEKIT
