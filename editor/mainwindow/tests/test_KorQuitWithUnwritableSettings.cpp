#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <Panelo/Dialogs.h>
#include <Panelo/ScreenFit.h>

#include "EditorTestPaths.h"
#include "KorReasonDialog.h"
#include "KorMainWindow.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"
#include "ui_KorMainWindow.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorQuitSettingsTests";

} // namespace


/*! Quitting with a settings folder that cannot be written: the window tells the user the file and
	why before it goes (the preferences of the session are lost); a writable folder says nothing. */
TEST(KorQuitWithUnwritableSettings, TheUserIsToldTheFileAndTheReason) {
	KorResources::init();
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text;
	};
	Panelo::Dialogs::hooks().exec = [&](QDialog & dlg) {
		if (const KorReasonDialog * box = dynamic_cast<KorReasonDialog *>(&dlg))
			boxes << box->windowTitle() + "|" + box->text();
		return 0;
	};
	const QString file = QSettings(ORGANIZATION, APPLICATION).fileName();
	const QString folder = QFileInfo(file).absolutePath();

	for (const bool blocked : { false, true }) {
		SCOPED_TRACE(blocked ? "folder replaced by a file" : "writable folder");
		boxes.clear();
		std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		if (blocked) {
			ASSERT_TRUE(QDir(folder).removeRecursively());
			QFile blocker(folder);
			ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
		}
		{
			KorMainWindow window;
			window.show();
			window.ui()->actionFileQuit->trigger();
			EXPECT_FALSE(window.isVisible());
		}
		if (!blocked) {
			EXPECT_TRUE(boxes.isEmpty()) << boxes.join("/").toStdString();
			continue;
		}
		ASSERT_EQ(1, boxes.size());
		EXPECT_EQ("Settings not saved|The settings could not be saved in '" + file + "': '" + folder
			+ "' is no folder. The changes of this session are lost.", boxes[0]);

		// the box as the user sees it
		const QString text = boxes[0].section('|', 1);
		QMessageBox box(QMessageBox::Critical, "Settings not saved", text, QMessageBox::Ok);
		box.show();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMainWindow_SettingsNotSaved.png"));
		QFile::remove(folder);
	}
	Panelo::Dialogs::restoreDefaults();
	QSettings(ORGANIZATION, APPLICATION).clear();
}


/*! The box at quitting as the editor shows it (its own boxes, for short and long texts): on the
	screen, centred over the window that goes, wide enough for its text without scrolling and with
	its OK button in view. A short and a long settings path. */
TEST(KorQuitWithUnwritableSettings, TheBoxIsWholeOnTheScreen) {
	KorResources::init();
	Panelo::Dialogs::restoreDefaults();
	// as the editor starts
	Panelo::installScreenFit(QCoreApplication::instance());
	KorReasonDialog::installFittingHooks();
	const struct {
		const char *	name;
		const char *	application;
		const char *	picture;
	} cases[] = {
		{ "a path with blanks", "Editor Quit Settings Tests", "KorMainWindow_SettingsNotSavedAtQuit" },
		{ "long path", "EditorQuitSettingsTestsWithAVeryLongApplicationNameThatMakesTheSettingsPathLongerThanAnyLine",
		  "KorMainWindow_SettingsNotSavedAtQuitLongPath" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const QString file = QSettings(ORGANIZATION, c.application).fileName();
		const QString folder = QFileInfo(file).absolutePath();
		std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, c.application);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		QFile blocker(folder);
		ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
		blocker.close();

		KorMainWindow window;
		window.resize(760, 560);
		window.show();
		QCoreApplication::processEvents();
		bool seen = false;
		QRect windowGeometry;
		// the box is looked at once it is on the screen, then closed with its OK button
		std::function<void()> look = [&]() {
			QWidget * box = QApplication::activeModalWidget();
			if (box == nullptr || !box->isVisible()) {
				QTimer::singleShot(50, look);
				return;
			}
			seen = true;
			QCoreApplication::processEvents();
			const QRect screen = box->screen()->availableGeometry();
			EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().width() << "x"
				<< box->frameGeometry().height() << "+" << box->x() << "+" << box->y();
			EXPECT_GE(box->width(), 400);
			EXPECT_GE(box->height(), 120);
			// centred over the window (as far as the screen allows)
			const QRect g = box->frameGeometry();
			const int centredX = std::max(screen.left(), std::min(windowGeometry.center().x() - g.width() / 2,
				screen.right() + 1 - g.width()));
			const int centredY = std::max(screen.top(), std::min(windowGeometry.center().y() - g.height() / 2,
				screen.bottom() + 1 - g.height()));
			EXPECT_LE(std::abs(g.x() - centredX), 40) << g.x() << " " << windowGeometry.x() << "+" << windowGeometry.width();
			EXPECT_LE(std::abs(g.y() - centredY), 40) << g.y() << " " << windowGeometry.y() << "+" << windowGeometry.height();
			for (QAbstractScrollArea * area : box->findChildren<QAbstractScrollArea *>()) {
				EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
				EXPECT_FALSE(area->verticalScrollBar()->isVisible());
			}
			QAbstractButton * ok = nullptr;
			for (QAbstractButton * b : box->findChildren<QAbstractButton *>())
				if (b->text().remove('&') == "OK")
					ok = b;
			EXPECT_NE(ok, nullptr);
			if (ok != nullptr) {
				EXPECT_TRUE(ok->isVisible());
				EXPECT_TRUE(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
			}
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			EXPECT_TRUE(box->grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + c.picture + ".png"));
			if (ok != nullptr)
				ok->click();
			else
				box->close();
		};
		windowGeometry = window.frameGeometry();
		QTimer::singleShot(50, look);
		window.ui()->actionFileQuit->trigger();
		EXPECT_TRUE(seen);
		EXPECT_FALSE(window.isVisible());
		QFile::remove(folder);
		QSettings(ORGANIZATION, c.application).clear();
	}
	Panelo::Dialogs::restoreDefaults();
}
