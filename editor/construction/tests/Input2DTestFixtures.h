#ifndef Input2DTestFixturesH
#define Input2DTestFixturesH

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QEvent>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>

class KorInput2DConstructionDialog;
class KorProjectHandler;
class KorSettings;
class QDialog;

namespace Input2DTest {

/*! The settings object (defaults, nothing read from disk) and a project handler, as the editor
	has them while a dialog of the construction area runs. */
class EditorObjects {
public:
	EditorObjects();
	~EditorObjects();

	/*! Opens a new project with these grid widths (m), assignments and material names. */
	void openProject(const std::vector<double> & xSteps, const std::vector<double> & ySteps,
		const std::vector<double> & zSteps, const std::vector<KORVINA::Assignment> & assignments,
		const std::vector<std::string> & materials);

	KorSettings & settings() { return *m_settings; }
	KorProjectHandler & handler() { return *m_handler; }

private:
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorProjectHandler>	m_handler;
};

/*! A material assignment over the range (left, bottom, right, top). */
KORVINA::Assignment material(const std::string & name, unsigned int left, unsigned int bottom,
	unsigned int right, unsigned int top);

/*! Every modal dialog run through Panelo::Dialogs::exec goes to the handler (the test's answer). */
void answerDialogs(const std::function<int(QDialog &)> & handler);

/*! Drives the canvas of a shown 2D input dialog with mouse, wheel and drop events in metres. */
class CanvasDriver {
public:
	explicit CanvasDriver(KorInput2DConstructionDialog & dialog);

	/*! Scene (= viewport) point of the metre point with the dialog's current layout. */
	QPointF at(double x, double y) const;
	void press(const QPointF & p, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton);
	void move(const QPointF & p, Qt::MouseButtons held = Qt::LeftButton);
	void release(const QPointF & p, Qt::MouseButton button = Qt::LeftButton);
	void doubleClick(const QPointF & p);
	void wheel(const QPointF & p, int delta);
	/*! Drops the text at p; true when the drop was accepted. */
	bool drop(const QString & text, const QPointF & p);
	/*! Drops a material at (x, y) and answers "Rectangle Size" with the size. */
	void addRectangle(const QString & material, double x, double y, double width, double height);

	QWidget * viewport() const;

private:
	void mouse(QEvent::Type type, const QPointF & p, Qt::MouseButton button, Qt::MouseButtons buttons,
		Qt::KeyboardModifiers modifiers);

	KorInput2DConstructionDialog & m_dialog;
};

} // namespace Input2DTest

#endif // Input2DTestFixturesH
