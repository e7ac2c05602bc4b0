// One number convention in the whole editor: on a German desktop and with the German language the
// number fields read and show a decimal point, as the tables written with QString::number and the
// project files do. The sweep walks every number field of the main window with all its views and
// docks, and the sources for number inputs that choose a locale of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMap>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QXmlStreamReader>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorProjectHandler.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "LayerTableItemDelegate.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorNumberConvention";

} // namespace


namespace {

/*! Starts the editor as on a desktop with the locale (the environment, the C library as the
	application object leaves it, the system's number locale, then the start-up in the system's
	language), opens Wall1D in the main window with every view shown once, so that each has built
	its fields, and runs the check on the window. */
void onWindowOfDesktop(const char * desktop, const std::function<void(KorMainWindow &)> & check) {
	KorResources::init();
	const bool german = std::string(desktop) != "C";
	::setenv("LC_ALL", desktop, 1);
	ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << "the locale " << desktop << " is missing (scripts/install-deps.sh)";
	QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
	Panelo::LanguageHandler::instance().installTranslator(german ? "de" : "en");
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
		EXPECT_TRUE(window.projectHandler().isValid());
		if (window.projectHandler().isValid()) {
			for (const char * view : { "actionViewShowProjectInformation", "actionViewShowSimulationView",
									   "actionViewShowConstruction" })
			{
				QAction * action = window.findChild<QAction *>(view);
				EXPECT_NE(action, nullptr) << view;
				if (action == nullptr)
					continue;
				action->trigger();
				QTest::qWait(20);
			}
			check(window);
			window.projectHandler().closeProject(&window);
		}
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
	Panelo::LanguageHandler::instance().installTranslator("en");
	::unsetenv("LC_ALL");
	std::setlocale(LC_ALL, "C");
}


/*! A number inside the box's range with a fraction its decimals show, as a user on a German
	desktop types it (with a decimal comma); false when the box shows no decimals. */
bool commaTyped(const QDoubleSpinBox & box, double & value, QString & typed) {
	if (box.decimals() < 1)
		return false;
	const double candidates[] = { 1.5, 0.5, 12.25, -1.5, 250.5 };
	value = std::numeric_limits<double>::quiet_NaN();
	for (double c : candidates) {
		if (c >= box.minimum() && c <= box.maximum()) {
			value = c;
			break;
		}
	}
	if (std::isnan(value)) {
		const double middle = std::max(-1e6, std::min(1e6, 0.5 * box.minimum() + 0.5 * box.maximum()));
		value = std::floor(middle) + 0.5;
		if (value < box.minimum() || value > box.maximum())
			return false;
	}
	typed = QString::number(value, 'g', 12).replace('.', ',');
	return true;
}


/*! Types the value with a decimal comma into the box, as a user does, and presses Enter; the
	fault when the box then holds another number than before (the comma is refused as in every
	line edit; empty when it was). The box is given back its value. */
QString typedCommaFault(QDoubleSpinBox & box, const QString & where) {
	double value = 0;
	QString typed;
	if (!commaTyped(box, value, typed))
		return QString();
	const QSignalBlocker blocker(&box);
	const double before = box.value();
	box.selectAll();
	QTest::keyClicks(&box, typed);
	QTest::keyClick(&box, Qt::Key_Return);
	const double read = box.value();
	const QString shown = box.text();
	box.setValue(before);
	if (read == before)
		return QString();
	return where + ": \"" + typed + "\" typed gives " + QString::number(read, 'g', 12) + " (shown \"" + shown + "\")";
}

/*! A spin box of a form: its class, name and the range and decimals the form gives it. */
struct FormSpinBox {
	QString m_form;
	QString m_class;
	QString m_name;
	QMap<QString, double> m_numbers;
};

/*! Every QDoubleSpinBox and QSpinBox of the editor's forms (*.ui) with the numbers set there. */
std::vector<FormSpinBox> formSpinBoxes() {
	std::vector<FormSpinBox> boxes;
	const QDir root(KORVINA_SOURCE_DIR);
	for (QDirIterator it(root.filePath("editor"), { "*.ui" }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
		const QString path = it.next();
		QFile file(path);
		if (!file.open(QIODevice::ReadOnly))
			continue;
		QXmlStreamReader xml(&file);
		int depth = 0, boxDepth = -1;
		QString property;
		while (!xml.atEnd()) {
			xml.readNext();
			if (xml.isStartElement()) {
				++depth;
				const QString cls = xml.attributes().value("class").toString();
				if (xml.name() == QLatin1String("widget") && (cls == "QDoubleSpinBox" || cls == "QSpinBox")) {
					boxes.push_back(FormSpinBox{ root.relativeFilePath(path), cls, xml.attributes().value("name").toString(), {} });
					boxDepth = depth;
				}
				else if (boxDepth != -1 && depth == boxDepth + 1 && xml.name() == QLatin1String("property"))
					property = xml.attributes().value("name").toString();
				else if (boxDepth != -1 && depth == boxDepth + 2 && !property.isEmpty()
						 && (xml.name() == QLatin1String("double") || xml.name() == QLatin1String("number")))
					boxes.back().m_numbers[property] = xml.readElementText().toDouble(), --depth;
			}
			else if (xml.isEndElement()) {
				if (depth == boxDepth)
					boxDepth = -1;
				if (boxDepth != -1 && depth == boxDepth + 1)
					property.clear();
				--depth;
			}
		}
	}
	return boxes;
}

/*! Every spin box of the forms, made as a child of parent with the range and decimals the form
	gives it, named "<box> of <form>". */
void makeFormSpinBoxes(QWidget & parent) {
	for (const FormSpinBox & f : formSpinBoxes()) {
		QAbstractSpinBox * made = nullptr;
		if (f.m_class == "QDoubleSpinBox") {
			QDoubleSpinBox * box = new QDoubleSpinBox(&parent);
			box->setDecimals(static_cast<int>(f.m_numbers.value("decimals", 2)));
			box->setRange(f.m_numbers.value("minimum", 0), f.m_numbers.value("maximum", 99.99));
			made = box;
		}
		else {
			QSpinBox * box = new QSpinBox(&parent);
			box->setRange(static_cast<int>(f.m_numbers.value("minimum", 0)), static_cast<int>(f.m_numbers.value("maximum", 99)));
			made = box;
		}
		made->setObjectName(f.m_name + " of " + f.m_form);
	}
}

} // namespace


TEST(KorNumberConvention, EveryNumberFieldOfTheWindowReadsADecimalPoint) {
	onWindowOfDesktop("de_DE.UTF-8", [](KorMainWindow & window) {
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
	});
}


// A decimal comma typed into a number spin box is refused as in every line edit, and the box keeps
// its number: "0,5" is never 5 (the comma dropped and the digits run together), nor a number read
// another way than in the line edits. Every decimal spin box of the window and the thickness
// editor of the assistant's layer table, on a German and on a C desktop.
TEST(KorNumberConvention, ADecimalCommaTypedIntoASpinBoxIsRefused) {
	for (const char * desktop : { "de_DE.UTF-8", "C" }) {
		SCOPED_TRACE(desktop);
		onWindowOfDesktop(desktop, [](KorMainWindow & window) {
			QStringList faults;
			int typedInto = 0, skipped = 0;
			for (QDoubleSpinBox * box : window.findChildren<QDoubleSpinBox *>()) {
				const QString where = box->objectName() + " in " + box->parentWidget()->objectName();
				if (!box->isEnabled() || box->isReadOnly() || box->decimals() < 1) {
					++skipped;	// a disabled box takes no keys
					continue;
				}
				++typedInto;
				const QString fault = typedCommaFault(*box, where);
				if (!fault.isEmpty())
					faults << fault;
			}
			// every spin box of the forms, with the range and decimals the form gives it
			QWidget forms;
			makeFormSpinBoxes(forms);
			QList<QDoubleSpinBox *> wholeDecimalBoxes;
			for (QDoubleSpinBox * box : forms.findChildren<QDoubleSpinBox *>()) {
				if (box->decimals() < 1) {
					wholeDecimalBoxes << box;
					continue;
				}
				++typedInto;
				const QString fault = typedCommaFault(*box, box->objectName());
				if (!fault.isEmpty())
					faults << fault;
			}

			// a whole-number box refuses the separator and the fraction: "1,5" keeps 1, never 15
			int wholeBoxes = 0;
			QList<QSpinBox *> wholeNumberBoxes = window.findChildren<QSpinBox *>();
			wholeNumberBoxes += forms.findChildren<QSpinBox *>();
			QList<QAbstractSpinBox *> wholes;
			for (QSpinBox * box : wholeNumberBoxes)
				wholes << box;
			for (QDoubleSpinBox * box : wholeDecimalBoxes)
				wholes << box;
			for (QAbstractSpinBox * box : wholes) {
				if (!box->isEnabled() || box->isReadOnly())
					continue;
				++wholeBoxes;
				QSpinBox * intBox = qobject_cast<QSpinBox *>(box);
				QDoubleSpinBox * doubleBox = qobject_cast<QDoubleSpinBox *>(box);
				const auto value = [&]() { return intBox != nullptr ? double(intBox->value()) : doubleBox->value(); };
				const int whole = intBox != nullptr ? std::max(intBox->minimum(), std::min(intBox->maximum(), 1))
					: static_cast<int>(std::ceil(std::max(doubleBox->minimum(), std::min(doubleBox->maximum(), 1.0))));
				for (const char * fraction : { ",5", ".5" }) {
					const QSignalBlocker blocker(box);
					const double before = value();
					box->selectAll();
					QTest::keyClicks(box, QString::number(whole) + fraction);
					box->interpretText();
					if (value() != whole)
						faults << QString("whole-number box %1: \"%2%3\" typed gives %4").arg(box->objectName())
							.arg(whole).arg(fraction).arg(value());
					if (intBox != nullptr)
						intBox->setValue(static_cast<int>(before));
					else
						doubleBox->setValue(before);
				}
			}
			std::cout << typedInto << " decimal spin boxes typed into (of the window and the forms), " << skipped
					  << " of the window disabled or without decimals, " << wholeBoxes << " whole-number spin boxes" << std::endl;
			EXPECT_GE(typedInto, 2);

			// the assistant's layer table: its thickness editor, and the layer it writes
			std::vector<KORVINA::MaterialReference> materials;
			std::vector<KorWizardSeedLayer> layers(1);
			layers[0].m_thickness = 0.1;
			LayerTableItemDelegate delegate(&materials, &layers, nullptr);
			QStandardItemModel model(1, 2);
			QWidget parent;
			QLineEdit * edit = qobject_cast<QLineEdit *>(
				delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
			ASSERT_NE(edit, nullptr);
			for (const char * typed : { "0,015", "0,24", "1,5" }) {
				edit->selectAll();
				QTest::keyClicks(edit, typed);
				QTest::keyClick(edit, Qt::Key_Return);
				delegate.setModelData(edit, &model, model.index(0, 0));
				const double expected = 0.1;
				if (std::fabs(layers[0].m_thickness - expected) > 1e-12)
					faults << QString("layer table: \"%1\" typed gives a %2 m layer").arg(typed).arg(layers[0].m_thickness);
			}
			EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
		});
	}
}


// A number pasted into a spin box follows the rule of a typed one: "1,5" pasted is refused (the
// value stays) in a decimal and in a whole-number box, never 15 (the boxes' own
// reading drops a comma as a group separator once their range reaches 1000). Every spin box of
// the window and of the forms, on a German and on a C desktop.
TEST(KorNumberConvention, APastedNumberFollowsTheRuleOfATypedOne) {
	for (const char * desktop : { "de_DE.UTF-8", "C" }) {
		SCOPED_TRACE(desktop);
		onWindowOfDesktop(desktop, [](KorMainWindow & window) {
			QWidget forms;
			makeFormSpinBoxes(forms);
			// the ranges that make the boxes drop a comma, whatever the forms hold
			for (const double maximum : { 1000.0, 1e6 }) {
				QDoubleSpinBox * d = new QDoubleSpinBox(&forms);
				d->setRange(0, maximum);
				d->setObjectName(QString("decimal box 0..%1").arg(maximum));
				QSpinBox * i = new QSpinBox(&forms);
				i->setRange(0, static_cast<int>(maximum));
				i->setObjectName(QString("whole-number box 0..%1").arg(maximum));
			}
			QList<QAbstractSpinBox *> boxes = window.findChildren<QAbstractSpinBox *>();
			boxes += forms.findChildren<QAbstractSpinBox *>();
			QStringList faults;
			int pasted = 0;
			for (QAbstractSpinBox * box : boxes) {
				if (!box->isEnabled() || box->isReadOnly())
					continue;
				QSpinBox * intBox = qobject_cast<QSpinBox *>(box);
				QDoubleSpinBox * doubleBox = qobject_cast<QDoubleSpinBox *>(box);
				if (intBox == nullptr && doubleBox == nullptr)
					continue;
				const bool whole = intBox != nullptr || doubleBox->decimals() == 0;
				const auto value = [&]() { return intBox != nullptr ? double(intBox->value()) : doubleBox->value(); };
				const double minimum = intBox != nullptr ? intBox->minimum() : doubleBox->minimum();
				const double maximum = intBox != nullptr ? intBox->maximum() : doubleBox->maximum();
				if (!whole && (minimum > 1.5 || maximum < 1.5))
					continue;
				++pasted;
				const QSignalBlocker blocker(box);
				const double before = value();
				QLineEdit * edit = box->findChild<QLineEdit *>();
				if (edit == nullptr)
					continue;
				box->selectAll();
				QApplication::clipboard()->setText("1,5");
				QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
				box->interpretText();
				const double got = value();
				const bool right = got == before;
				if (!right)
					faults << QString("%1: \"1,5\" pasted gives %2 (shown \"%3\")").arg(box->objectName())
						.arg(got).arg(box->text());
				if (intBox != nullptr)
					intBox->setValue(static_cast<int>(before));
				else
					doubleBox->setValue(before);
			}
			std::cout << pasted << " spin boxes pasted into" << std::endl;
			EXPECT_GT(pasted, 10);
			EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
		});
	}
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
		// the graphical solver has no language handler: its entry sets the same convention
		"solverui/app/main.cpp",
	};
	QStringList unexpected;
	for (const QString & line : found)
		if (!expected.contains(line.section(':', 0, 0)))
			unexpected << line;
	EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join("\n").toStdString();
}
