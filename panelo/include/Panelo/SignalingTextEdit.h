#ifndef Panelo_SignalingTextEditH
#define Panelo_SignalingTextEditH

#include <QTextEdit>

namespace Panelo {

/*! A text edit that reports the loss of the keyboard focus as editingFinished(). */
class SignalingTextEdit : public QTextEdit {
	Q_OBJECT
public:
	explicit SignalingTextEdit(QWidget * parent = nullptr);

signals:
	void editingFinished();

protected:
	void focusOutEvent(QFocusEvent * event) override;
};

} // namespace Panelo

#endif // Panelo_SignalingTextEditH
