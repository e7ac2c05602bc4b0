#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWizard>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <PORA/Material.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorAboutDialog.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorButtonBar.h"
#include "KorClimateConditionEditDialog.h"
#include "KorConstantsWidget.h"
#include "KorContactConditionEditDialog.h"
#include "KorCreateVariantDialog.h"
#include "KorDiscDialog.h"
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
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorScreenFitScreenshots";

/*! The screens people have: the editor must fit the smallest. */
const QSize SCREENS[] = { QSize(1280, 720), QSize(1366, 768) };

QString sizeText(const QSize & s) {
	return QString("%1x%2").arg(s.width()).arg(s.height());
}

void saveScreenshot(QWidget & widget, const QString & name, const QSize & screen) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFit_" + name + "_" + sizeText(screen)
		+ ".png"));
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

/*! What a user would see wrong in the window as it is laid out now: buttons of its button boxes
	beyond its edges, one-line labels, check boxes and radio buttons narrower than their text. */
QStringList layoutFaults(QWidget & window) {
	QStringList faults;
	const QRect inside = window.rect();
	for (QAbstractButton * b : window.findChildren<QAbstractButton *>()) {
		if (!b->isVisibleTo(&window))
			continue;
		if (qobject_cast<QDialogButtonBox *>(b->parentWidget()) != nullptr) {
			const QRect r(b->mapTo(&window, QPoint(0, 0)), b->size());
			if (!inside.contains(r))
				faults << QString("button '%1' at %2,%3 beyond the window").arg(b->text()).arg(r.right()).arg(r.bottom());
		}
		if ((qobject_cast<QCheckBox *>(b) != nullptr || qobject_cast<QRadioButton *>(b) != nullptr)
			&& !b->text().isEmpty() && b->width() < b->sizeHint().width())
		{
			faults << QString("'%1' cut (%2 < %3)").arg(b->text()).arg(b->width()).arg(b->sizeHint().width());
		}
	}
	for (QLabel * l : window.findChildren<QLabel *>()) {
		if (!l->isVisibleTo(&window) || l->wordWrap() || l->text().trimmed().isEmpty() || l->width() == 0)
			continue;
		const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
		const int needed = textWidth(*l);
		if (needed > room + 1)
			faults << QString("label '%1' cut (%2 > %3)").arg(l->text().left(60)).arg(needed).arg(room);
	}
	return faults;
}

/*! Shows the window on a screen of that size as a window manager would: a dialog at the size it
	asks for but never larger than the screen, a main window filling it; and checks it there. */
void checkOnScreen(QWidget & window, const QSize & screen, const QString & name, bool fill = false) {
	SCOPED_TRACE((name + " on " + sizeText(screen)).toStdString());
	window.show();
	QCoreApplication::processEvents();
	const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
	EXPECT_LE(minimum.width(), screen.width()) << "minimum " << sizeText(minimum).toStdString();
	EXPECT_LE(minimum.height(), screen.height()) << "minimum " << sizeText(minimum).toStdString();
	window.resize(fill ? screen : window.sizeHint().expandedTo(minimum).boundedTo(screen));
	QCoreApplication::processEvents();
	EXPECT_LE(window.width(), screen.width());
	EXPECT_LE(window.height(), screen.height());
	const QStringList faults = layoutFaults(window);
	EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
	saveScreenshot(window, name, screen);
}

/*! Runs the dialog's own road to its modal loop and checks the dialog there on each screen. */
void checkModal(const QString & name, const std::function<void()> & run) {
	int seen = 0;
	const auto previousExec = Panelo::Dialogs::hooks().exec;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		++seen;
		for (const QSize & screen : SCREENS)
			checkOnScreen(d, screen, name);
		d.reject();
		return d.result();
	};
	run();
	EXPECT_EQ(seen, 1) << name.toStdString();
	Panelo::Dialogs::hooks().exec = previousExec;
}

} // namespace


/*! The main window with a project in each of its views, every dialog and each page of the new
	project assistant on the small screens people have; only on a virtual X server. */
TEST(KorScreenFitScreenshots, WindowsFitSmallScreens) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screen geometry is tested on a virtual X server only";
	KorResources::init();
	MainWindowTest::declineDataUpgrade();
	KorvinaTest::ScratchDir dir;
	std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
	settings->m_directories[0] = QString::fromStdString(dir.path("db"));
	settings->m_directories[1] = QString::fromStdString(dir.path("userdb"));
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", dir.path("Wall1D"),
		std::filesystem::copy_options::recursive);
	{
		KorMainWindow window;
		window.show();
		window.projectHandler().loadProject(&window, QString::fromStdString(dir.path("Wall1D/Wall1D.k6p")), false);
		ASSERT_TRUE(window.projectHandler().isValid());
		const char * const views[] = { "properties", "construction", "simulation" };
		for (int view = 0; view < 3; ++view) {
			window.buttonBar()->setCurrentView(view);
			for (const QSize & screen : SCREENS) {
				checkOnScreen(window, screen, QString("KorMainWindow_") + views[view], true);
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
			KORVINA::OutputFile output;
			output.m_name = "Temperatures";
			KorOutputEditDialog dialog(&window);
			checkModal("KorOutputEditDialog", [&]() { dialog.edit(output, -1); });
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
		// dialogs shown as they are made
		const std::vector<std::pair<QString, std::function<QDialog *()>>> plain = {
			{ "KorAboutDialog", [&]() { return new KorAboutDialog(&window); } },
			{ "KorConstantsWidget", [&]() { return new KorConstantsWidget(&window); } },
			{ "KorCreateVariantDialog", [&]() { return new KorCreateVariantDialog(&window); } },
			{ "KorDiscDialog", [&]() { return new KorDiscDialog(&window); } },
			{ "KorInput2DConstructionDialog", [&]() { return new KorInput2DConstructionDialog(&window); } },
			{ "KorLogFileDialog", [&]() { return new KorLogFileDialog(&window); } }
		};
		for (const auto & nameAndMake : plain) {
			std::unique_ptr<QDialog> dialog(nameAndMake.second());
			for (const QSize & screen : SCREENS)
				checkOnScreen(*dialog, screen, nameAndMake.first);
		}

		// each page of the assistant
		KorNewProjectWizardDialog wizard(&window);
		for (int id : wizard.pageIds()) {
			wizard.setStartId(id);
			wizard.restart();
			for (const QSize & screen : SCREENS)
				checkOnScreen(wizard, screen, QString("KorNewProjectWizard_page%1").arg(id));
		}
		wizard.hide();
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
}
