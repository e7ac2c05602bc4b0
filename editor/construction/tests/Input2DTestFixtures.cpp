/*
 * Opens projects without a wizard dialog and operates the 2D input dialog by synthetic events.
 * EditorObjects fills a new project from the test's values; CanvasDriver turns metre points into
 * canvas points and sends events straight to the viewport. Sending is synchronous, so the dialog
 * has handled an event when the driver method returns. Modal dialogs opened on the way are
 * answered by the installed handler, which therefore has to be in place before the event.
 */
#include "Input2DTestFixtures.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include "KorInput2DConstructionDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace Input2DTest {

EditorObjects::EditorObjects() :
	m_settings(new KorSettings("KorvinaTest", "EditorConstructionTests")),
	m_handler(new KorProjectHandler)
{
	m_settings->setDefaults();
}


// Defined here because the header only declares the settings and handler classes, and unique_ptr
// needs the complete types to delete them. The handler, declared last, is destroyed first.
EditorObjects::~EditorObjects() = default;


void EditorObjects::openProject(const std::vector<double> & xSteps, const std::vector<double> & ySteps,
	const std::vector<double> & zSteps, const std::vector<KORVINA::Assignment> & assignments,
	const std::vector<std::string> & materials)
{
	// Stands in for the wizard and must be set before newProject() is called. The values are
	// captured by copy, so the function stays usable after this method has returned and its
	// arguments are gone.
	m_handler->setNewProjectWizard([=](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
		p.m_disc.XSteps.m_data = xSteps;
		p.m_disc.YSteps.m_data = ySteps;
		p.m_disc.ZSteps.m_data = zSteps;
		p.m_assignments.m_assignments = assignments;
		for (const std::string & name : materials) {
			KORVINA::MaterialReference m;
			m.m_displayName = name;
			m.m_filename = ZEK::Path("${Project Directory}/materials/" + name + ".m6");
			p.m_materials.m_materials.push_back(m);
		}
		return true;
	});
	m_handler->newProject(nullptr);
}


KORVINA::Assignment material(const std::string & name, unsigned int left, unsigned int bottom,
	unsigned int right, unsigned int top)
{
	KORVINA::Assignment a;
	a.m_type = KORVINA::Assignment::AT_Material;
	a.m_location = KORVINA::Assignment::AL_Element;
	a.m_reference = name;
	a.m_range.set(left, bottom, 0, right, top, 0);
	return a;
}


void answerDialogs(const std::function<int(QDialog &)> & handler) {
	// The hook stays set after the call, so later dialogs reach this handler until another one
	// replaces it.
	Panelo::Dialogs::hooks().exec = handler;
}


CanvasDriver::CanvasDriver(KorInput2DConstructionDialog & dialog) :
	m_dialog(dialog)
{
}


QWidget * CanvasDriver::viewport() const {
	// Needs a child view with exactly this object name; the result is used without a check for
	// null.
	return m_dialog.findChild<QGraphicsView*>("graphicsView")->viewport();
}


QPointF CanvasDriver::at(double x, double y) const {
	// The layout is computed anew from the current canvas size and scale, so a point kept from
	// before a resize or zoom no longer matches its metre position.
	return m_dialog.toScene(m_dialog.canvasLayout(m_dialog.canvasWidth(), m_dialog.canvasHeight(), m_dialog.scale(), false), x, y);
}


void CanvasDriver::mouse(QEvent::Type type, const QPointF & p, Qt::MouseButton button, Qt::MouseButtons buttons,
	Qt::KeyboardModifiers modifiers)
{
	// The same point serves as local, scene and global position, so the global one is no real
	// screen position.
	QMouseEvent event(type, p, p, p, button, buttons, modifiers);
	QApplication::sendEvent(viewport(), &event);
}


void CanvasDriver::press(const QPointF & p, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
	mouse(QEvent::MouseButtonPress, p, button, button, modifiers);
}


void CanvasDriver::move(const QPointF & p, Qt::MouseButtons held) {
	mouse(QEvent::MouseMove, p, Qt::NoButton, held, Qt::NoModifier);
}


void CanvasDriver::release(const QPointF & p, Qt::MouseButton button) {
	// Qt reports the buttons still held after the event, hence none on release, while a press
	// lists its own button as held.
	mouse(QEvent::MouseButtonRelease, p, button, Qt::NoButton, Qt::NoModifier);
}


void CanvasDriver::doubleClick(const QPointF & p) {
	mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}


void CanvasDriver::wheel(const QPointF & p, int delta) {
	QWheelEvent event(p, p, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
	QApplication::sendEvent(viewport(), &event);
}


bool CanvasDriver::drop(const QString & text, const QPointF & p) {
	QMimeData mime;
	mime.setText(text);
	// a drop reaches only the widget that accepted the drag when it entered
	QDragEnterEvent enter(p.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
	QApplication::sendEvent(viewport(), &enter);
	QDropEvent event(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
	QApplication::sendEvent(viewport(), &event);
	return event.isAccepted();
}


void CanvasDriver::addRectangle(const QString & material, double x, double y, double width, double height) {
	answerDialogs([=](QDialog & d) {
		// The fields are found by their order among the dialog's children: width first, height
		// second. QString::number() writes a decimal point whatever the locale, so 0.25 becomes
		// "0.25".
		const QList<QLineEdit*> edits = d.findChildren<QLineEdit*>();
		edits.at(0)->setText(QString::number(width));
		edits.at(1)->setText(QString::number(height));
		return QDialog::Accepted;
	});
	// The dialog runs while the drop is being handled, so the answer above must already be
	// installed. It also replaces a handler the test set earlier.
	drop(material, at(x, y));
}

} // namespace Input2DTest
