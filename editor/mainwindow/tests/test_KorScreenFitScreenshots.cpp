#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWizard>
#include <QScrollBar>
#include <QApplication>
#include <QFileDialog>
#include <QFile>
#include <QAction>
#include <QMessageBox>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ScreenFit.h>
#include <PORA/Material.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorAboutDialog.h"
#include "KorAddUserClimateDialog.h"
#include "KorAssessmentSettingsDialog.h"
#include "KorBasicEditDialog.h"
#include "KorCalidorConstructionSelectionDialog.h"
#include "KorConstructionSketchExportDialog1D.h"
#include "KorCoordinateAssignmentSelectionDialog.h"
#include "KorDimensionInputDialog.h"
#include "KorMaterialDBWidget.h"
#include "KorMaterialListExportDialog.h"
#include "KorMaterialReferenceEditDialog.h"
#include "KorOutputQuantitySelectionDialog.h"
#include "KorPreview3DDialog.h"
#include "KorPreview3DOptionsDialog.h"
#include "KorProjectImportClimateSelectionDialog.h"
#include "KorProjectInformationDialog.h"
#include "KorProjectPackage.h"
#include "KorReasonDialog.h"
#include "KorRemoteSolverResultDownloadDialog.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorButtonBar.h"
#include "KorClimateConditionEditDialog.h"
#include "KorConstantsWidget.h"
#include "KorContactConditionEditDialog.h"
#include "KorCreateVariantDialog.h"
#include "KorDiscDialog.h"
#include "KorFMIExportDialog.h"
#include "KorFieldConditionEditDialog.h"
#include "KorInitialConditionEditDialog.h"
#include "KorInput2DConstructionDialog.h"
#include "KorInterfaceEditDialog.h"
#include "KorLogFileDialog.h"
#include "KorMainWindow.h"
#include "KorMaterialEditDialog.h"
#include "KorNewProjectWizardDialog.h"
#include "KorOutputEditDialog.h"
#include "KorPreferencesDialog.h"
#include "KorProjectImportDialog.h"
#include "KorReportSettings.h"
#include "KorResources.h"
#include "KorSaltModelOptionsDialog.h"
#include "KorScheduleEditDialog.h"
#include "KorSettings.h"
#include "KorVOCModelOptionsDialog.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorScreenFitScreenshots";

/*! The available area of the screen the platform reports (the virtual X server's screen, at the
	scale factor of the run: ctest runs this test on 1280x720, 1366x768 and 1366x768 at 125 %). */
QRect availableArea() {
	return QGuiApplication::primaryScreen()->availableGeometry();
}

/*! "1366x768" or, with a scale factor, "1366x768@1.25" (the screen's pixels, not the logical ones). */
QString screenText() {
	const QSize s = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
	QString text = QString("%1x%2").arg(s.width()).arg(s.height());
	const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
	if (!scale.isEmpty())
		text += "@" + scale;
	return text;
}

void saveScreenshot(QWidget & widget, const QString & name) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFit_" + name + "_" + screenText() + ".png"));
}

/*! The width the label's text needs in its font. */
int textWidth(const QLabel & label) {
	const QString text = label.text();
	const bool rich = label.textFormat() == Qt::RichText
		|| (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
	if (!rich)
		return label.fontMetrics().horizontalAdvance(text);
	QTextDocument doc;
	doc.setDefaultFont(label.font());
	doc.setHtml(text);
	doc.setDocumentMargin(0);
	return static_cast<int>(doc.idealWidth() + 0.5);
}

/*! True when the widget stands in a scroll area of the window (and may be scrolled to). */
bool inScrollArea(const QWidget * w, const QWidget * window) {
	for (const QWidget * p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
		if (qobject_cast<const QAbstractScrollArea *>(p) != nullptr)
			return true;
	return false;
}

/*! What a user would see wrong in the window as it is laid out now: push buttons outside a
	scroll area not wholly in view, one-line labels, check boxes and radio buttons narrower than
	their text. */
QStringList layoutFaults(QWidget & window) {
	QStringList faults;
	const QRect inside = window.rect();
	for (QAbstractButton * b : window.findChildren<QAbstractButton *>()) {
		if (!b->isVisibleTo(&window))
			continue;
		const bool dialogButton = qobject_cast<QDialogButtonBox *>(b->parentWidget()) != nullptr;
		if (qobject_cast<QPushButton *>(b) != nullptr && (dialogButton || !inScrollArea(b, &window))
			&& !b->text().isEmpty())
		{
			const QRect r(b->mapTo(&window, QPoint(0, 0)), b->size());
			if (!inside.contains(r))
				faults << QString("button '%1' at %2,%3 beyond the window").arg(b->text()).arg(r.right()).arg(r.bottom());
			else if (dialogButton && inScrollArea(b, &window))
				faults << QString("button '%1' scrolls with the content").arg(b->text());
			else if (b->visibleRegion().boundingRect() != b->rect())
				faults << QString("button '%1' hidden in part").arg(b->text());
		}
		if ((qobject_cast<QCheckBox *>(b) != nullptr || qobject_cast<QRadioButton *>(b) != nullptr)
			&& !b->text().isEmpty() && b->width() < b->sizeHint().width())
		{
			faults << QString("'%1' cut (%2 < %3)").arg(b->text()).arg(b->width()).arg(b->sizeHint().width());
		}
	}
	for (QLabel * l : window.findChildren<QLabel *>()) {
		if (!l->isVisibleTo(&window) || l->text().trimmed().isEmpty() || l->width() == 0)
			continue;
		if (l->wordWrap()) {
			// a wrapped text needs its lines' height
			if (l->height() < l->heightForWidth(l->width()))
				faults << QString("label '%1' loses lines (%2 < %3)").arg(l->text().left(60)).arg(l->height())
					.arg(l->heightForWidth(l->width()));
			continue;
		}
		const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
		const int needed = textWidth(*l);
		if (needed > room + 1)
			faults << QString("label '%1' cut (%2 > %3)").arg(l->text().left(60)).arg(needed).arg(room);
	}
	// the titles of table columns
	for (QHeaderView * h : window.findChildren<QHeaderView *>()) {
		if (!h->isVisibleTo(&window) || h->orientation() != Qt::Horizontal || h->model() == nullptr)
			continue;
		for (int section = 0; section < h->count(); ++section) {
			// sections sized by the program (a stretched one follows the table's width)
			if (h->isSectionHidden(section) || h->sectionResizeMode(section) == QHeaderView::Stretch)
				continue;
			const QString title = h->model()->headerData(section, Qt::Horizontal).toString();
			if (!title.isEmpty() && h->sectionSize(section) < h->sectionSizeHint(section))
				faults << QString("column title '%1' cut (%2 < %3)").arg(title).arg(h->sectionSize(section))
					.arg(h->sectionSizeHint(section));
		}
	}
	return faults;
}

/*! The parts of the window that ask for most of its minimum height, for the failure text. */
std::string tallParts(QWidget & window) {
	std::string text;
	for (QWidget * w : window.findChildren<QWidget *>()) {
		if (!w->isVisibleTo(&window) || w->parentWidget() == nullptr)
			continue;
		const int own = w->minimumSizeHint().expandedTo(w->minimumSize()).height();
		if (own > window.height() / 3 || (qobject_cast<QDockWidget *>(w) != nullptr && own > window.height() / 8))
			text += "\n  " + std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() + "' "
				+ std::to_string(own);
	}
	return text;
}

/*! Lets the events under way run until the window stays where it is: the X server answers the
	program's moves and resizes late on a busy machine, each answer a place the window had asked for
	before (it is looked at once the last answer is in, for 3 s at most). */
void waitUntilPlaced(const QWidget & window) {
	QElapsedTimer total;
	total.start();
	QElapsedTimer still;
	still.start();
	QRect last = window.frameGeometry();
	while (still.elapsed() < 200 && total.elapsed() < 3000) {
		QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
		QThread::msleep(5);
		if (window.frameGeometry() != last) {
			last = window.frameGeometry();
			still.restart();
		}
	}
}

/*! The sizes the widget takes while the events of the next milliseconds run (its resize events). */
QList<QSize> sizesTaken(QWidget & widget, int milliseconds) {
	class Recorder : public QObject {
	public:
		explicit Recorder(QWidget & watched) : m_watched(&watched) { watched.installEventFilter(this); }
		bool eventFilter(QObject * watched, QEvent * event) override {
			if (watched == m_watched && event->type() == QEvent::Resize)
				m_sizes << static_cast<QResizeEvent *>(event)->size();
			return false;
		}
		QWidget *		m_watched;
		QList<QSize>	m_sizes;
	} recorder(widget);
	QElapsedTimer clock;
	clock.start();
	while (clock.elapsed() < milliseconds)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
	return recorder.m_sizes;
}

/*! Checks the window as its own road showed it on the screen the platform reports: within the
	screen's available area, its buttons in view. The window is never resized here. */
void checkShown(QWidget & window, const QString & name) {
	SCOPED_TRACE((name + " on " + screenText()).toStdString());
	ASSERT_TRUE(window.isVisible());
	// the dialog's own placement and the screen fit after it
	for (int i = 0; i < 3; ++i)
		QCoreApplication::processEvents();
	waitUntilPlaced(window);
	const QRect available = availableArea();
	const QRect frame = window.frameGeometry();
	EXPECT_TRUE(available.contains(frame)) << "window " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
		<< frame.height() << " on " << available.width() << "x" << available.height();
	const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
	EXPECT_LE(minimum.width(), available.width()) << "minimum width " << minimum.width();
	EXPECT_LE(minimum.height(), available.height()) << "minimum height " << minimum.height() << tallParts(window);
	const QStringList faults = layoutFaults(window);
	EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
	saveScreenshot(window, name);
}

/*! Runs the dialog's own road to its modal loop, where it is shown and checked. */
void checkModal(const QString & name, const std::function<void()> & run) {
	int seen = 0;
	const auto previousExec = Panelo::Dialogs::hooks().exec;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		++seen;
		d.show();
		checkShown(d, name);
		d.reject();
		return d.result();
	};
	run();
	EXPECT_EQ(seen, 1) << name.toStdString();
	Panelo::Dialogs::hooks().exec = previousExec;
}

/*! The program's set-up for a screen-fit test: the screen fit installed as the program does,
	fresh settings with their databases in dir, and the Wall1D example copied there. */
std::unique_ptr<KorSettings> setUpAsTheProgram(KorvinaTest::ScratchDir & dir) {
	Panelo::installScreenFit(QCoreApplication::instance());
	KorResources::init();
	MainWindowTest::declineDataUpgrade();
	std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
	settings->m_directories[0] = QString::fromStdString(dir.path("db"));
	settings->m_directories[1] = QString::fromStdString(dir.path("userdb"));
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", dir.path("Wall1D"),
		std::filesystem::copy_options::recursive);
	return settings;
}

/*! A path of length characters without a blank, as a deep project folder gives it. */
QString pathOfLength(int length) {
	QString path = "/home/user/";
	while (path.size() < length)
		path += "Sanierung_Altbau_Nord_2026/";
	return path.left(length - 8) + "Wall.k6p";
}

/*! A reason of a few hundred words with blanks between them, as the system or the solver gives it. */
QString longReason(const QString & path) {
	QString reason = "The project could not be saved in '" + path + "': the disk holding the project folder is full "
		"(No space left on device).";
	for (int i = 1; i <= 6; ++i)
		reason += QString(" Attempt %1 to write the temporary file beside the project was refused by the file system, "
			"which reported that no block was left for the data of the construction, the conditions and the outputs.")
			.arg(i);
	return reason;
}

/*! Checks the message box shown over the window: within the available area of the screen and
	centred over the window as far as the screen allows, its whole text in view without scroll bars
	(but for a field that holds more lines than the screen: it scrolls downwards only), its buttons
	whole below the text. */
void checkMessageBox(QWidget & box, const QWidget & window, const QString & text, bool scrollingField,
	const QString & name)
{
	SCOPED_TRACE((name + " on " + screenText()).toStdString());
	const QRect available = availableArea();
	const QRect g = box.frameGeometry();
	EXPECT_TRUE(available.contains(g)) << "box " << g.x() << "," << g.y() << " " << g.width() << "x" << g.height()
		<< " on " << available.width() << "x" << available.height();
	const QRect over = window.frameGeometry();
	const int centredX = std::max(available.left(), std::min(over.center().x() - g.width() / 2,
		available.right() + 1 - g.width()));
	const int centredY = std::max(available.top(), std::min(over.center().y() - g.height() / 2,
		available.bottom() + 1 - g.height()));
	EXPECT_LE(std::abs(g.x() - centredX), 40) << g.x() << " instead of " << centredX;
	EXPECT_LE(std::abs(g.y() - centredY), 40) << g.y() << " instead of " << centredY;
	for (QAbstractScrollArea * area : box.findChildren<QAbstractScrollArea *>()) {
		if (!area->isVisibleTo(&box))
			continue;
		EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->metaObject()->className();
		if (!scrollingField) {
			EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << area->metaObject()->className();
		}
	}
	const QStringList faults = layoutFaults(box);
	EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
	// every text of the box lies inside it, the message among them
	bool textShown = false;
	for (QLabel * l : box.findChildren<QLabel *>()) {
		if (!l->isVisibleTo(&box) || l->text().isEmpty())
			continue;
		// a label in a scroll area lies inside the area's view, which lies inside the box
		if (!inScrollArea(l, &box)) {
			EXPECT_TRUE(box.rect().contains(QRect(l->mapTo(&box, QPoint(0, 0)), l->size()))) << l->text().left(60).toStdString();
		}
		// no word (a long folder name) runs past the label's edge (a path may break after each "/")
		for (const QString & word : QString(l->text()).replace('/', "/ ").split(QRegularExpression("[\\s\\x{200B}]+"), Qt::SkipEmptyParts))
			EXPECT_LE(l->fontMetrics().horizontalAdvance(word), l->contentsRect().width()) << word.left(60).toStdString();
		textShown = textShown || QString(l->text()).remove(QChar(0x200B)) == text;
	}
	if (const KorReasonDialog * reason = qobject_cast<KorReasonDialog *>(&box))
		textShown = reason->text() == text;
	EXPECT_TRUE(textShown);
	// the box keeps the program's text (the break opportunities are only shown)
	if (const QMessageBox * message = qobject_cast<QMessageBox *>(&box)) {
		if (qobject_cast<const KorReasonDialog *>(&box) == nullptr) {
			EXPECT_EQ(message->text(), text);
		}
	}
	int buttons = 0;
	for (QAbstractButton * b : box.findChildren<QAbstractButton *>()) {
		if (!b->isVisibleTo(&box) || qobject_cast<QDialogButtonBox *>(b->parentWidget()) == nullptr)
			continue;
		++buttons;
		EXPECT_TRUE(box.rect().contains(QRect(b->mapTo(&box, QPoint(0, 0)), b->size()))) << b->text().toStdString();
		EXPECT_FALSE(inScrollArea(b, &box)) << b->text().toStdString();
	}
	EXPECT_GT(buttons, 0);
	saveScreenshot(box, name);
}

} // namespace


/*! The main window with a project in each of its views, every dialog and each page of the new
	project assistant, each shown by its own road on the screen the platform reports; only on a
	virtual X server (ctest runs it on the small screens people have, also at 125 %). */
TEST(KorScreenFitScreenshots, WindowsFitSmallScreens) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screen geometry is tested on a virtual X server only";
	KorvinaTest::ScratchDir dir;
	const std::unique_ptr<KorSettings> settings = setUpAsTheProgram(dir);
	{
		KorMainWindow window;
		window.showMaximized();
		window.projectHandler().loadProject(&window, QString::fromStdString(dir.path("Wall1D/Wall1D.k6p")), false);
		ASSERT_TRUE(window.projectHandler().isValid());
		const char * const views[] = { "properties", "construction", "simulation" };
		for (int view = 0; view < 3; ++view) {
			window.buttonBar()->setCurrentView(view);
			checkShown(window, QString("KorMainWindow_") + views[view]);
			if (view == 1) {
				// the docks shown (tabified ones behind others are not)
				for (QDockWidget * dock : window.findChildren<QDockWidget *>()) {
					if (!dock->isVisible() || dock->visibleRegion().isEmpty())
						continue;
					const QRect r(dock->mapTo(&window, QPoint(0, 0)), dock->size());
					EXPECT_TRUE(window.rect().contains(r)) << dock->windowTitle().toStdString();
				}
			}
		}

		const KORVINA::Project project = window.projectHandler().project();
		for (int page = 0; page < 4; ++page) {
			KorPreferencesDialog prefs(&window);
			checkModal(QString("KorPreferencesDialog_%1").arg(page), [&]() { prefs.edit(page); });
		}
		{
			KORVINA::BoundaryCond bc = project.m_conditions.m_boundaryConditions.at(0);
			KorBoundaryConditionEditDialog dialog(&window);
			checkModal("KorBoundaryConditionEditDialog", [&]() { dialog.edit(bc, 0); });
		}
		{
			KORVINA::ClimateCond cc = project.m_conditions.m_climateConditions.at(0);
			KorClimateConditionEditDialog dialog(&window);
			checkModal("KorClimateConditionEditDialog", [&]() { dialog.edit(cc, 0); });
		}
		{
			KORVINA::Interface iface = project.m_conditions.m_interfaces.at(0);
			KorInterfaceEditDialog dialog(&window);
			checkModal("KorInterfaceEditDialog", [&]() { dialog.edit(iface, 0); });
		}
		{
			// the kind with the longest choice texts
			KORVINA::Interface iface = project.m_conditions.m_interfaces.at(0);
			iface.m_type = KORVINA::Interface::IT_External;
			KorInterfaceEditDialog dialog(&window);
			checkModal("KorInterfaceEditDialog_External", [&]() { dialog.edit(iface, 0); });
		}
		{
			KORVINA::OutputFile output;
			output.m_name = "Temperatures";
			KorOutputEditDialog dialog(&window);
			checkModal("KorOutputEditDialog", [&]() { dialog.edit(output, -1); });
		}
		{
			KORVINA::OutputGrid grid = project.m_outputs.m_grids.at(0);
			KorScheduleEditDialog dialog(&window);
			checkModal("KorScheduleEditDialog_grid", [&]() { dialog.editOutputGrid(grid, 0); });
		}
		{
			KORVINA::FieldCond fc;
			KorFieldConditionEditDialog dialog(&window);
			checkModal("KorFieldConditionEditDialog", [&]() { dialog.edit(fc, -1); });
		}
		{
			KORVINA::ContactCond contact;
			KorContactConditionEditDialog dialog(&window);
			checkModal("KorContactConditionEditDialog", [&]() { dialog.edit(contact, -1); });
		}
		{
			KORVINA::InitialCond ic;
			KorInitialConditionEditDialog dialog(&window);
			checkModal("KorInitialConditionEditDialog", [&]() { dialog.edit(ic, -1); });
		}
		{
			KorMaterialEditDialog dialog(&window);
			checkModal("KorMaterialEditDialog", [&]() {
				dialog.edit(QString::fromStdString(dir.path("plaster.m6")), PORA::Material()); });
		}
		{
			KORVINA::ModelSettingsVOC voc = project.m_init.m_modelSettingsVOC;
			KorVOCModelOptionsDialog dialog(&window);
			checkModal("KorVOCModelOptionsDialog", [&]() { dialog.edit(voc); });
		}
		{
			KORVINA::ModelSettingsSalt salt = project.m_init.m_modelSettingsSalt;
			KorSaltModelOptionsDialog dialog(&window);
			checkModal("KorSaltModelOptionsDialog", [&]() { dialog.edit(salt); });
		}
		{
			KorFMIExportDialog dialog(&window);
			checkModal("KorFMIExportDialog", [&]() {
				dialog.edit(ZEK::Path(dir.path("Wall1D/Wall1D.k6p")), project); });
		}
		// dialogs shown as they are made
		const std::vector<std::pair<QString, std::function<QDialog *()>>> plain = {
			{ "KorAboutDialog", [&]() { return new KorAboutDialog(&window); } },
			{ "KorConstantsWidget", [&]() { return new KorConstantsWidget(&window); } },
			{ "KorCreateVariantDialog", [&]() { return new KorCreateVariantDialog(&window); } },
			{ "KorDiscDialog", [&]() { return new KorDiscDialog(&window); } },
			{ "KorInput2DConstructionDialog", [&]() { return new KorInput2DConstructionDialog(&window); } },
			{ "KorLogFileDialog", [&]() { return new KorLogFileDialog(&window); } },
			{ "KorProjectImportDialog", [&]() { return new KorProjectImportDialog(&window); } }
		};
		for (const auto & nameAndMake : plain) {
			std::unique_ptr<QDialog> dialog(nameAndMake.second());
			dialog->show();
			checkShown(*dialog, nameAndMake.first);
			dialog->hide();
		}

		// each page of the assistant
		KorNewProjectWizardDialog wizard(&window);
		for (int id : wizard.pageIds()) {
			wizard.setStartId(id);
			wizard.restart();
			wizard.show();
			checkShown(wizard, QString("KorNewProjectWizard_page%1").arg(id));
			wizard.hide();
		}
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
}


TEST(KorScreenFitScreenshots, EveryConditionPageAndSmallDialogFits) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screen geometry is tested on a virtual X server only";
	KorvinaTest::ScratchDir dir;
	const std::unique_ptr<KorSettings> settings = setUpAsTheProgram(dir);
	{
		KorMainWindow window;
		window.showMaximized();
		window.projectHandler().loadProject(&window, QString::fromStdString(dir.path("Wall1D/Wall1D.k6p")), false);
		ASSERT_TRUE(window.projectHandler().isValid());
		const KORVINA::Project project = window.projectHandler().project();
		using KORVINA::Interface;
		using KORVINA::BoundaryCond;

		// every climate kind of the outdoor, indoor and ground interfaces
		std::vector<std::pair<QString, Interface>> interfaces;
		for (int cto = 0; cto < Interface::NUM_CTO; ++cto) {
			Interface iface = project.m_conditions.m_interfaces.at(0);
			iface.m_type = Interface::IT_EngineeringOutdoor;
			iface.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(cto);
			interfaces.emplace_back(QString("Outdoor%1").arg(cto), iface);
		}
		for (int cti = 0; cti < Interface::NUM_CTI; ++cti) {
			Interface iface = project.m_conditions.m_interfaces.at(0);
			iface.m_type = Interface::IT_EngineeringIndoor;
			iface.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(cti);
			interfaces.emplace_back(QString("Indoor%1").arg(cti), iface);
		}
		for (int ctg = 0; ctg < Interface::NUM_CTG; ++ctg) {
			Interface iface = project.m_conditions.m_interfaces.at(0);
			iface.m_type = Interface::IT_GroundContact;
			iface.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(ctg);
			interfaces.emplace_back(QString("Ground%1").arg(ctg), iface);
		}
		for (auto & named : interfaces) {
			KorInterfaceEditDialog dialog(&window);
			checkModal("KorInterfaceEditDialog_" + named.first, [&]() { dialog.edit(named.second, 0); });
		}

		// the boundary condition pages besides the one of the project
		const std::pair<BoundaryCond::condition_t, BoundaryCond::kind_t> pages[] = {
			{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel },
			{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_ASHRAE160RainModel },
			{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_StandardRainModel },
			{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_ExchangeVelocity },
			{ BoundaryCond::BT_SolutionContact, BoundaryCond::BK_Exchange },
			{ BoundaryCond::BT_WaterContact, BoundaryCond::BK_Exchange },
			{ BoundaryCond::BT_VOCDiffusion, BoundaryCond::BK_Exchange },
			{ BoundaryCond::BT_AirConvection, BoundaryCond::BK_Exchange },
			{ BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BK_Exchange }
		};
		for (const auto & page : pages) {
			BoundaryCond bc;
			bc.m_name = "New condition";
			bc.m_type = page.first;
			bc.m_kind = page.second;
			KorBoundaryConditionEditDialog dialog(&window);
			checkModal(QString("KorBoundaryConditionEditDialog_%1_%2").arg(page.first).arg(page.second),
				[&]() { dialog.edit(bc, -1); });
		}

		// dialogs shown as they are made
		const std::vector<std::pair<QString, std::function<QDialog *()>>> plain = {
			{ "KorAddUserClimateDialog", [&]() { return new KorAddUserClimateDialog(&window); } },
			{ "KorAssessmentSettingsDialog", [&]() { return new KorAssessmentSettingsDialog(&window); } },
			{ "KorBasicEditDialog", [&]() { return new KorBasicEditDialog(&window); } },
			{ "KorCalidorConstructionSelectionDialog", [&]() { return new KorCalidorConstructionSelectionDialog(&window); } },
			{ "KorConstructionSketchExportDialog1D", [&]() { return new KorConstructionSketchExportDialog1D(&window); } },
			{ "KorCoordinateAssignmentSelectionDialog", [&]() { return new KorCoordinateAssignmentSelectionDialog(&window); } },
			{ "KorDimensionInputDialog", [&]() { return new KorDimensionInputDialog(&window); } },
			{ "KorMaterialListExportDialog", [&]() { return new KorMaterialListExportDialog(&window); } },
			{ "KorMaterialReferenceEditDialog", [&]() { return new KorMaterialReferenceEditDialog(&window); } },
			{ "KorOutputQuantitySelectionDialog", [&]() { return new KorOutputQuantitySelectionDialog(&window); } },
			{ "KorPreview3DDialog", [&]() { return new KorPreview3DDialog(&window); } },
			{ "KorPreview3DOptionsDialog", [&]() { return new KorPreview3DOptionsDialog(&window); } },
			{ "KorProjectImportClimateSelectionDialog", [&]() { return new KorProjectImportClimateSelectionDialog(&window); } },
			{ "KorProjectInformationDialog", [&]() { return new KorProjectInformationDialog(&window); } },
			{ "KorRemoteSolverResultDownloadDialog", [&]() { return new KorRemoteSolverResultDownloadDialog(&window); } }
		};
		for (const auto & nameAndMake : plain) {
			std::unique_ptr<QDialog> dialog(nameAndMake.second());
			dialog->show();
			checkShown(*dialog, nameAndMake.first);
			dialog->hide();
		}
		{
			KorMaterialDBWidget database(&window);
			database.show();
			checkShown(database, "KorMaterialDBWidget");
		}
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
}


/*! Every road of a message box in the editor (the boxes of the dialog hooks, with the boxes for
	long texts installed as the program does, a message box made or shown by Qt's own calls, the
	box for reasons) with a path of 300 characters without a blank and with long reasons: each box
	shows its whole text on the screen, centred over the window, with its buttons in view. */
TEST(KorScreenFitScreenshots, MessageBoxesShowTheirWholeText) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screen geometry is tested on a virtual X server only";
	KorvinaTest::ScratchDir dir;
	const std::unique_ptr<KorSettings> settings = setUpAsTheProgram(dir);
	const Panelo::Dialogs::Hooks saved = Panelo::Dialogs::hooks();
	Panelo::Dialogs::restoreDefaults();
	KorReasonDialog::installFittingHooks();
	{
		KorMainWindow window;
		window.showMaximized();
		for (int i = 0; i < 3; ++i)
			QCoreApplication::processEvents();
		const QString path = pathOfLength(300);
		const QString saving = "The project could not be saved in '" + path + "': No space left on device.";
		const QString reason = longReason(path.left(120));
		QString lines;
		for (int i = 1; i <= 20; ++i)
			lines += QString("Layer %1: the material 'Solid clay brick, fired' has no moisture storage function.\n").arg(i);
		QString manyLines;
		for (int i = 1; i <= 80; ++i)
			manyLines += QString("Line %1 of the solver's log: '%2'\n").arg(i).arg(path);
		// one line a coordinate output, as the construction's question after a grid change gives them
		QString outputs;
		for (int i = 1; i <= 40; ++i)
			outputs += QString("Output 'Temperature at x = %1 mm' lies beyond the construction and is removed.\n").arg(i * 25);
		QString wideLines;
		for (int i = 1; i <= 24; ++i)
			wideLines += QString("Line %1: ").arg(i, 2) + QString("the layer's moisture content exceeds its free saturation ").repeated(2).left(72) + "\n";
		const QString folder = "/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(6).left(200) + "/Wall.k6p";
		const QString replacing = "The folder of '" + folder + "' holds sketch settings of no project of that name. "
			"Save the project anyway and replace them?";
		const QString extract = "The package holds the project '" + folder + "'. Extract it into its folder and replace "
			"the files there?";
		QString files;
		for (int i = 1; i <= 5; ++i)
			files += QString("Wall/climate/Climate_station_%1.ccd\n").arg(i);
		// the package reader names files of more than 60 characters by their start and end
		const QString packageTarget = "/home/user/" + QString("Projekte_Sanierung_2026/").repeated(8).left(190) + "/Wall";
		const QString packageBefore = "Extracting the package into '" + packageTarget + "' replaces these files:";
		QStringList packageNames;
		QString packageQuestion = packageBefore + "\n";
		for (int i = 0; i < 3; ++i) {
			packageNames << packageTarget + QString("/climate/Station_%1_Testreferenzjahr_2045_extrem_sommer.ccd").arg(i);
			packageQuestion += "'" + packageNames.back().left(28) + QString::fromUtf8("\u2026") + packageNames.back().right(28) + "'\n";
		}
		packageQuestion += "(names shortened, see the details for every name whole)\nReplace them?";
		// a file name whose words are joined by no-break spaces (a document title copied into it)
		const QString joinedName = QString("The file '%1' exists already. Replace it?").arg("/home/anna/Projekte/"
			+ QString::fromUtf8("Sanierung Altbau Nordfassade Variante 2 mit Innend\u00E4mmung und neuen Fenstern im "
			"Erdgeschoss.k6p").replace(' ', QChar(0x00A0)));
		const QString joinedWords = QString("Diagrammexport_").repeated(14) + "x.png";
		const QString exporting = "The sketch could not be exported to '/proc/" + joinedWords + "'.";
		const QString existingFolder = QString::fromStdString(dir.path("exports"));
		ASSERT_TRUE(QDir().mkpath(existingFolder));
		{
			QFile existing(existingFolder + "/" + joinedWords);
			ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
		}
		const QString replaceExisting = joinedWords + " already exists.\nDo you want to replace it?";
		// shows the box's details (and checks it), then hides them again
		const auto toggleDetails = [](QMessageBox & box) {
			for (QAbstractButton * b : box.buttons())
				if (box.buttonRole(b) == QMessageBox::ActionRole)
					b->click();
		};
		using Panelo::Dialogs;
		QWidget * parent = &window;
		// Save As of the project into a folder whose sketch settings file belongs to no project file
		// there: the question before it is replaced, answered No
		window.projectHandler().loadProject(&window, QString::fromStdString(dir.path("Wall1D/Wall1D.k6p")), false);
		ASSERT_TRUE(window.projectHandler().isValid());
		settings->m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		const QString other = QString::fromStdString(dir.path("other"));
		ASSERT_TRUE(QDir().mkpath(other));
		{
			QFile foreign(other + "/X.rps");
			ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
			foreign.write("<?xml version=\"1.0\"?>\n<KorvinaProjectReportSketchSettings fileVersion=\"6.1\"/>\n");
		}
		Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options) { return other + "/X.k6p"; };
		const QString replaceSketch = QString("The folder holds the report sketch settings file '%1', which belongs to "
			"no project file there. Saving the project as '%2' replaces it. Replace it?").arg(other + "/X.rps", other + "/X.k6p");
		QAction * saveAs = window.findChild<QAction *>("actionFileSaveAs");
		ASSERT_NE(nullptr, saveAs);
		const struct Road {
			QString					name;
			QString					text;
			bool					scrollingField;
			std::function<void()>	show;
			// done to the shown box, which then sizes itself anew (none: the box is only looked at)
			std::function<void(QMessageBox &)>	resize = nullptr;
		} roads[] = {
			{ "critical_path", saving, false, [&]() { Dialogs::critical(parent, "Saving failed", saving); } },
			{ "critical_reason", reason, false, [&]() { Dialogs::critical(parent, "Saving failed", reason); } },
			{ "critical_lines", lines, false, [&]() { Dialogs::critical(parent, "Material check", lines); } },
			{ "information_path", saving, false, [&]() { Dialogs::information(parent, "Saving failed", saving); } },
			{ "information_reason", reason, false, [&]() { Dialogs::information(parent, "Saving failed", reason); } },
			{ "question_path", saving, false, [&]() { Dialogs::question(parent, "Save as", saving); } },
			{ "question_reason", reason, false, [&]() { Dialogs::question(parent, "Save as", reason); } },
			{ "questionWithButtons_path", saving, false, [&]() {
				Dialogs::questionWithButtons(parent, "Closing", saving,
					QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save); } },
			{ "saveAs_replaceSketchFile", replaceSketch, false, [&]() { saveAs->trigger(); } },
			{ "informationWithCheckBox_path", saving, false, [&]() {
				Dialogs::informationWithCheckBox(parent, "Saving failed", saving, "Do not show again"); } },
			{ "informationOkClose_reason", reason, false, [&]() {
				Dialogs::informationOkClose(parent, "Saving failed", reason, "Open folder"); } },
			{ "QMessageBox_warning_path", saving, false, [&]() {
				QMessageBox::warning(parent, "Save Helper Lines", saving); } },
			{ "QMessageBox_warning_reason", reason, false, [&]() {
				QMessageBox box(QMessageBox::Warning, "Save Helper Lines", reason, QMessageBox::Ok, parent);
				box.exec(); } },
			{ "question_outputs", outputs, true, [&]() { Dialogs::question(parent, "Grid changed", outputs); } },
			{ "question_wideLines", wideLines, true, [&]() { Dialogs::question(parent, "Material check", wideLines); } },
			{ "question_folder", replacing, false, [&]() { Dialogs::question(parent, "Save project", replacing); } },
			{ "questionWithButtons_noBreakSpaces", joinedName, false, [&]() {
				Dialogs::questionWithButtons(parent, "Save project", joinedName, QMessageBox::Yes | QMessageBox::No,
					QMessageBox::No); } },
			{ "questionWithButtons_outputs", outputs, true, [&]() {
				Dialogs::questionWithButtons(parent, "Grid changed", outputs,
					QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save); } },
			{ "questionWithButtons_folder", replacing, false, [&]() {
				Dialogs::questionWithButtons(parent, "Save project", replacing,
					QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save); } },
			{ "informationWithCheckBox_outputs", outputs, true, [&]() {
				Dialogs::informationWithCheckBox(parent, "Grid changed", outputs, "Do not show again"); } },
			{ "informationWithCheckBox_folder", replacing, false, [&]() {
				Dialogs::informationWithCheckBox(parent, "Save project", replacing, "Do not show again"); } },
			{ "informationOkClose_wideLines", wideLines, true, [&]() {
				Dialogs::informationOkClose(parent, "Material check", wideLines, "Open folder"); } },
			{ "informationOkClose_folder", replacing, false, [&]() {
				Dialogs::informationOkClose(parent, "Save project", replacing, "Open folder"); } },
			{ "critical_outputs", outputs, true, [&]() { Dialogs::critical(parent, "Grid changed", outputs); } },
			{ "critical_folder", replacing, false, [&]() { Dialogs::critical(parent, "Save project", replacing); } },
			{ "information_wideLines", wideLines, true, [&]() { Dialogs::information(parent, "Material check", wideLines); } },
			{ "QMessageBox_warning_outputs", outputs, true, [&]() {
				QMessageBox::warning(parent, "Grid changed", outputs); } },
			{ "QMessageBox_warning_wideLines", wideLines, true, [&]() {
				QMessageBox::warning(parent, "Material check", wideLines); } },
			{ "QMessageBox_question_folder", replacing, false, [&]() {
				QMessageBox::question(parent, "Save project", replacing); } },
			{ "QMessageBox_question_outputs", outputs, true, [&]() {
				QMessageBox::question(parent, "Grid changed", outputs); } },
			{ "informativeText_folder", "Save the project?", false, [&]() {
				QMessageBox box(QMessageBox::Question, "Save project", "Save the project?", QMessageBox::Yes | QMessageBox::No, parent);
				box.setInformativeText(replacing);
				box.exec(); } },
			{ "KorReasonDialog_manyLines", manyLines, true, [&]() {
				KorReasonDialog::critical(parent, "LoadErrorDialog", "Error loading project", manyLines); } },
			{ "KorReasonDialog_intro", saving, false, [&]() {
				KorReasonDialog box(parent, "Project cannot be run", reason, saving, QMessageBox::Critical);
				Dialogs::exec(box); } },
			// boxes that size themselves anew while they show: their details shown, a new text
			{ "extract_details", extract, false, [&]() {
				QMessageBox box(QMessageBox::Question, "Extract package", extract, QMessageBox::Yes | QMessageBox::No, parent);
				box.setDetailedText(files);
				box.exec(); }, toggleDetails },
			{ "outputs_details", outputs, true, [&]() {
				QMessageBox box(QMessageBox::Question, "Grid changed", outputs, QMessageBox::Yes | QMessageBox::No, parent);
				box.setDetailedText(files);
				box.exec(); }, toggleDetails },
			{ "newText_folder", replacing, false, [&]() {
				QMessageBox box(QMessageBox::Question, "Save project", "Save the project?", QMessageBox::Yes | QMessageBox::No, parent);
				box.exec(); }, [&](QMessageBox & box) { box.setText(replacing); } },
			{ "newText_outputs", outputs, true, [&]() {
				QMessageBox box(QMessageBox::Question, "Grid changed", "Remove the outputs?", QMessageBox::Yes | QMessageBox::No, parent);
				box.exec(); }, [&](QMessageBox & box) { box.setText(outputs); } },
			{ "newText_outputsBecomeShort", "Remove the outputs?", false, [&]() {
				QMessageBox box(QMessageBox::Question, "Grid changed", outputs, QMessageBox::Yes | QMessageBox::No, parent);
				box.exec(); }, [&](QMessageBox & box) { box.setText("Remove the outputs?"); } },
			// boxes laid out anew by their own calls while they show
			{ "checkBoxGiven_outputs", outputs, true, [&]() {
				QMessageBox box(QMessageBox::Question, "Grid changed", outputs, QMessageBox::Yes | QMessageBox::No, parent);
				box.exec(); }, [&](QMessageBox & box) { box.setCheckBox(new QCheckBox("Do not ask again")); } },
			{ "informativeTextGiven_folder", replacing, false, [&]() {
				QMessageBox box(QMessageBox::Question, "Save project", replacing, QMessageBox::Yes | QMessageBox::No, parent);
				box.exec(); }, [&](QMessageBox & box) { box.setInformativeText("The sketch settings of the other project are lost."); } },
			// a name of joined words in a folder that cannot be written (no blank, no "/" to break at for a long way)
			{ "critical_joinedWords", exporting, false, [&]() { Dialogs::critical(parent, "Export error", exporting); } },
			{ "QMessageBox_warning_joinedWords", exporting, false, [&]() {
				QMessageBox::warning(parent, "Export error", exporting); } },
			// Qt's own box: the file dialog's question before it replaces a file of a long name
			{ "fileDialog_replaceLongName", replaceExisting, false, [&]() {
				QFileDialog dialog(parent, "Save project as", existingFolder);
				dialog.setOption(QFileDialog::DontUseNativeDialog);
				dialog.setAcceptMode(QFileDialog::AcceptSave);
				dialog.selectFile(existingFolder + "/" + joinedWords);
				// (answered No, the question leaves the file dialog open)
				QTimer::singleShot(0, &dialog, [&dialog]() {
					static_cast<QDialog &>(dialog).accept();
					dialog.reject();
				});
				dialog.exec(); } },
			// the package reader's question about the files it replaces under a long folder
			{ "packageQuestion_folder", packageQuestion, false, [&]() {
				KorProjectPackage::askAboutFilesReplaced(parent, "Import project package", packageBefore, packageNames,
					"Replace them?"); } },
		};
		for (const Road & road : roads) {
			bool seen = false;
			// the box is looked at once it is on the screen, then closed
			std::function<void()> look = [&]() {
				QWidget * box = QApplication::activeModalWidget();
				// (a file dialog's box is looked at, not the dialog)
				if (box == nullptr || !box->isVisible() || qobject_cast<QFileDialog *>(box) != nullptr) {
					QTimer::singleShot(20, look);
					return;
				}
				seen = true;
				for (int i = 0; i < 3; ++i)
					QCoreApplication::processEvents();
				QMessageBox * message = qobject_cast<QMessageBox *>(box);
				if (road.resize && message != nullptr) {
					road.resize(*message);
					for (int i = 0; i < 5; ++i)
						QCoreApplication::processEvents();
				}
				waitUntilPlaced(*box);
				// fitted once, the box keeps its size while it waits for the user
				const QList<QSize> sizes = sizesTaken(*box, 500);
				EXPECT_TRUE(sizes.isEmpty()) << road.name.toStdString() << ": " << sizes.size() << " size changes while shown, "
					<< (sizes.isEmpty() ? std::string() : std::to_string(sizes[0].width()) + "x" + std::to_string(sizes[0].height()));
				checkMessageBox(*box, window, road.text, road.scrollingField, "MessageBox_" + road.name);
				if (QDialog * d = qobject_cast<QDialog *>(box))
					d->reject();
			};
			QTimer::singleShot(0, look);
			road.show();
			EXPECT_TRUE(seen) << road.name.toStdString();
		}
	}
	Panelo::Dialogs::hooks() = saved;
	QSettings(ORGANIZATION, APPLICATION).clear();
}
