/*
 * Keeps the registered main-window implementation as a plain pointer that is never deleted here.
 */
#include "KorAppInterface.h"

KorAppInterface * KorAppInterface::m_instance = nullptr;

KorAppInterface::~KorAppInterface() {
	// Another object registered in the meantime must stay registered.
	if (m_instance == this)
		m_instance = nullptr;
}

KorAppInterface * KorAppInterface::instance() {
	return m_instance;
}

void KorAppInterface::setInstance(KorAppInterface * appInterface) {
	m_instance = appInterface;
}

void KorAppInterface::highlightAssignments(const std::vector<KORVINA::Assignment> &) {
}
