#include "Kor3DKeyboardMouseHandler.h"

#include <algorithm>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

const int UP = 0;
const int HELD = 1;
const int RELEASED = 2;

} // namespace


void Kor3DKeyboardMouseHandler::registerKey(int key) {
	if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end())
		return;
	m_keys.push_back(key);
	m_keyStates.push_back(UP);
}


bool Kor3DKeyboardMouseHandler::isKeyHeld(int key) const {
	const auto it = std::find(m_keys.begin(), m_keys.end(), key);
	return it != m_keys.end() && m_keyStates[std::size_t(it - m_keys.begin())] == HELD;
}


int * Kor3DKeyboardMouseHandler::buttonState(Qt::MouseButton button) {
	switch (button) {
		case Qt::LeftButton:	return &m_leftButton;
		case Qt::MiddleButton:	return &m_middleButton;
		case Qt::RightButton:	return &m_rightButton;
		default:				return nullptr;
	}
}


bool Kor3DKeyboardMouseHandler::isButtonHeld(Qt::MouseButton button) const {
	const int * state = const_cast<Kor3DKeyboardMouseHandler *>(this)->buttonState(button);
	return state != nullptr && *state == HELD;
}


void Kor3DKeyboardMouseHandler::setKeyState(QKeyEvent * event, int state) {
	if (event->isAutoRepeat()) {
		event->ignore();
		return;
	}
	const auto it = std::find(m_keys.begin(), m_keys.end(), event->key());
	if (it != m_keys.end())
		m_keyStates[std::size_t(it - m_keys.begin())] = state;
}


void Kor3DKeyboardMouseHandler::onKeyPress(QKeyEvent * event) {
	setKeyState(event, HELD);
}


void Kor3DKeyboardMouseHandler::onKeyRelease(QKeyEvent * event) {
	setKeyState(event, RELEASED);
}


void Kor3DKeyboardMouseHandler::onMousePress(QMouseEvent * event) {
	int * state = buttonState(event->button());
	if (state == nullptr)
		return;
	*state = HELD;
	m_cursorPosition = event->globalPos();
}


void Kor3DKeyboardMouseHandler::onMouseRelease(QMouseEvent * event) {
	int * state = buttonState(event->button());
	if (state != nullptr)
		*state = RELEASED;
}


void Kor3DKeyboardMouseHandler::onWheel(QWheelEvent * event) {
	const QPoint pixels = event->pixelDelta();
	const QPoint degrees(qRound(event->angleDelta().x() / 8.0), qRound(event->angleDelta().y() / 8.0));
	if (!pixels.isNull())
		m_wheelSteps += pixels.y();
	else if (!degrees.isNull())
		m_wheelSteps += qRound(degrees.y() / 15.0);
	event->accept();
}


QPoint Kor3DKeyboardMouseHandler::cursorMovement() {
	const QPoint now = QCursor::pos();
	const QPoint movement = now - m_cursorPosition;
	m_cursorPosition = now;
	return movement;
}


int Kor3DKeyboardMouseHandler::takeWheelSteps() {
	const int steps = m_wheelSteps;
	m_wheelSteps = 0;
	return steps;
}


void Kor3DKeyboardMouseHandler::forgetReleased() {
	for (int & s : m_keyStates)
		if (s == RELEASED)
			s = UP;
	for (int * s : { &m_leftButton, &m_middleButton, &m_rightButton })
		if (*s == RELEASED)
			*s = UP;
}
