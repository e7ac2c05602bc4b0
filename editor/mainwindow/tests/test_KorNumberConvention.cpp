// One number convention in the whole editor: on a German desktop and with the German language the
// number fields read and show a decimal point, as the tables written with QString::number and the
// project files do. The sweep walks every number field of the main window with all its views and
// docks, and the sources for number inputs that choose a locale of their own.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <QAbstractSpinBox>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorProjectHandler.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorNumberConvention";

} // namespace


TEST(KorNumberConvention, EveryNumberFieldOfTheWindowReadsADecimalPoint) {
	KorResources::init();
	// a German desktop: the environment, the C library as the application object leaves it, the
	// system's number locale; then the editor's start-up in the system's language
	::setenv("LC_ALL", "de_DE.UTF-8", 1);
	ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh)";
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	Panelo::LanguageHandler::instance().installTranslator("de");
	{
		KorvinaTest::ScratchDir dir;
		std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		MainWindowTest::declineDataUpgrade();
		QDir().mkpath(QString::fromStdString(dir.path("Wall1D")));
		const QDir source(QString(KORVINA_SOURCE_DIR) + "/examples/Wall1D");
		for (QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
			const QString file = it.next();
			const QString target = QString::fromStdString(dir.path("Wall1D")) + "/" + source.relativeFilePath(file);
			QDir().mkpath(QFileInfo(target).absolutePath());
			QFile::copy(file, target);
		}
		KorMainWindow window;
		window.show();
		window.projectHandler().loadProject(&window, QString::fromStdString(dir.path("Wall1D/Wall1D.k6p")), true);
		ASSERT_TRUE(window.projectHandler().isValid());
		// every view once, so that each has built its fields
		for (const char * view : { "actionViewShowProjectInformation", "actionViewShowSimulationView",
								   "actionViewShowConstruction" })
		{
			QAction * action = window.findChild<QAction *>(view);
			ASSERT_NE(action, nullptr) << view;
			action->trigger();
			QTest::qWait(20);
		}

		int spinBoxes = 0, lineEdits = 0;
		QStringList faults;
		for (QAbstractSpinBox * spin : window.findChildren<QAbstractSpinBox *>()) {
			++spinBoxes;
			if (spin->locale().decimalPoint() != '.')
				faults << "spin box " + spin->objectName() + " in " + spin->parentWidget()->objectName();
			if (QDoubleSpinBox * d = qobject_cast<QDoubleSpinBox *>(spin)) {
				if (d->minimum() <= 0.25 && d->maximum() >= 0.25 && d->decimals() >= 2 && d->valueFromText("0.25") != 0.25)
					faults << "spin box " + d->objectName() + " reads 0.25 as " + QString::number(d->valueFromText("0.25"));
			}
		}
		for (QLineEdit * edit : window.findChildren<QLineEdit *>()) {
			if (edit->validator() == nullptr && qobject_cast<Panelo::ValidatingLineEdit *>(edit) == nullptr)
				continue;
			++lineEdits;
			if (edit->locale().decimalPoint() != '.')
				faults << "line edit " + edit->objectName();
			if (const QDoubleValidator * v = qobject_cast<const QDoubleValidator *>(edit->validator()))
				if (v->locale().decimalPoint() != '.')
					faults << "validator of " + edit->objectName();
		}
		std::cout << spinBoxes << " spin boxes and " << lineEdits << " number edits" << std::endl;
		EXPECT_GT(spinBoxes + lineEdits, 10);
		EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
		window.projectHandler().closeProject(&window);
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
	Panelo::LanguageHandler::instance().installTranslator("en");
	::unsetenv("LC_ALL");
	std::setlocale(LC_ALL, "C");
}


// The number fields take their locale from the one place that sets it: no source of the editor
// and its libraries picks a locale of its own for a field or for reading typed text.
TEST(KorNumberConvention, NoNumberInputChoosesALocaleOfItsOwn) {
	const QDir root(KORVINA_SOURCE_DIR);
	const QRegularExpression ownLocale("QLocale::system\\(\\)|QLocale\\(\\s*QLocale::(German|Germany)|"
									   "->setLocale\\(|\\.setLocale\\(|QLocale::setDefault\\(");
	QStringList found;
	int files = 0;
	for (const char * folder : { "editor", "panelo", "charts", "sketch2d", "climategui", "solverui" }) {
		for (QDirIterator it(root.filePath(folder), { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
			 it.hasNext();)
		{
			const QString path = it.next();
			if (path.contains("/tests/"))
				continue;
			++files;
			QFile file(path);
			ASSERT_TRUE(file.open(QIODevice::ReadOnly));
			const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
			for (int i = 0; i < lines.size(); ++i)
				if (ownLocale.match(lines[i]).hasMatch())
					found << root.relativeFilePath(path) + ":" + QString::number(i + 1) + ": " + lines[i].trimmed();
		}
	}
	EXPECT_GT(files, 300);
	// the language handler sets the convention, and asks the system for its language only
	const QStringList expected = {
		"panelo/src/LanguageHandler.cpp",
	};
	QStringList unexpected;
	for (const QString & line : found)
		if (!expected.contains(line.section(':', 0, 0)))
			unexpected << line;
	EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join("\n").toStdString();
}
