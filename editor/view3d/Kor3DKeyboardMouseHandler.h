#ifndef Kor3DKeyboardMouseHandlerH
#define Kor3DKeyboardMouseHandlerH

#include <vector>

#include <QPoint>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

/*! Records which registered keys and mouse buttons are held, the cursor position of the last button
	press and the wheel steps not yet used, so that the 3D view applies all input once per frame.
	States: 0 up, 1 held, 2 released since the last frame.
*/
class Kor3DKeyboardMouseHandler {
public:
	virtual ~Kor3DKeyboardMouseHandler() = default;

	/*! Adds the Qt key code with state up, unless registered already. */
	void registerKey(int key);
	bool isKeyHeld(int key) const;
	/*! For Qt::LeftButton, Qt::RightButton and Qt::MiddleButton; false for any other. */
	bool isButtonHeld(Qt::MouseButton button) const;

	/*! A registered key becomes held; an auto-repeated event is ignored. */
	void onKeyPress(QKeyEvent * event);
	/*! A registered key becomes released; an auto-repeated event is ignored. */
	void onKeyRelease(QKeyEvent * event);
	/*! Left, right or middle button held; stores the event's global position. */
	void onMousePress(QMouseEvent * event);
	void onMouseRelease(QMouseEvent * event);
	/*! Adds the pixel delta's y, or else the angle delta's y in steps of 15 degrees. */
	void onWheel(QWheelEvent * event);

	/*! The cursor's global movement since the stored position, which becomes the current one. */
	QPoint cursorMovement();
	/*! The stored cursor position (global). */
	QPoint cursorPosition() const { return m_cursorPosition; }
	int wheelSteps() const { return m_wheelSteps; }
	/*! The wheel steps, which are then 0. */
	int takeWheelSteps();
	/*! Released keys and buttons become up. */
	void forgetReleased();

private:
	int * buttonState(Qt::MouseButton button);
	void setKeyState(QKeyEvent * event, int state);

	std::vector<int>	m_keys;
	std::vector<int>	m_keyStates;
	int					m_leftButton = 0;
	int					m_middleButton = 0;
	int					m_rightButton = 0;
	QPoint				m_cursorPosition;
	int					m_wheelSteps = 0;
};

#endif // Kor3DKeyboardMouseHandlerH
