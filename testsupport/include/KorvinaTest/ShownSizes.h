#ifndef KorvinaTest_ShownSizesH
#define KorvinaTest_ShownSizesH

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QResizeEvent>
#include <QSize>
#include <QWidget>

namespace KorvinaTest {

/*! Records the sizes a widget takes (its resize events). */
class SizeRecorder : public QObject {
public:
	explicit SizeRecorder(QWidget * watched) : m_watched(watched) { watched->installEventFilter(this); }

	bool eventFilter(QObject * watched, QEvent * event) override {
		if (watched == m_watched && event->type() == QEvent::Resize)
			m_sizes << static_cast<QResizeEvent *>(event)->size();
		return false;
	}

	const QList<QSize> & sizes() const { return m_sizes; }

private:
	QWidget *		m_watched;
	QList<QSize>	m_sizes;
};

/*! The message box the application shows; nullptr while it shows none. */
inline QMessageBox * shownMessageBox() {
	for (QWidget * w : QApplication::topLevelWidgets())
		if (qobject_cast<QMessageBox *>(w) != nullptr && w->isVisible())
			return static_cast<QMessageBox *>(w);
	return nullptr;
}

} // namespace KorvinaTest

#endif // KorvinaTest_ShownSizesH
