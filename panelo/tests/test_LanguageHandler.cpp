#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QWheelEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWizard>
#include <QDoubleValidator>
#include <QSettings>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <KorvinaTest/MessageRecorder.h>

#include <Panelo/Directories.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/SettingsWriteReason.h>

using Panelo::LanguageHandler;
using Panelo::SettingsWriteReason;

namespace {

/*! The language handler on a store of its own; the test translations are
	PaneloTestApp_de.qm, qt_de.qm and qt_it.qm in resources/translations. */
class LanguageHandlerTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_oldName = Panelo::Directories::appname;
		Panelo::Directories::appname = "PaneloTestApp";
		LanguageHandler::setup("KorvinaLanguageTest", "Store", "PaneloTestApp");
		QSettings("KorvinaLanguageTest", "Store").clear();
	}
	void TearDown() override {
		LanguageHandler::instance().installTranslator("en");
		QLocale::setDefault(QLocale(QLocale::English));
		Panelo::Directories::appname = m_oldName;
	}
	static QString stored() { return QSettings("KorvinaLanguageTest", "Store").value("LangID").toString(); }
	static QString appText() { return QCoreApplication::translate("PaneloTest", "Program text"); }
	static QString qtText() { return QCoreApplication::translate("PaneloTest", "Library text"); }

	QString m_oldName;
};

/*! A spin box whose validation can be asked. */
class SpinBox : public QDoubleSpinBox {
public:
	QValidator::State check(QString & text, int & pos) const { return validate(text, pos); }
	/*! The middle of the step-up arrow. */
	QPoint upArrow() const {
		QStyleOptionSpinBox option;
		initStyleOption(&option);
		return style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this).center();
	}
};

} // namespace

TEST_F(LanguageHandlerTest, LanguageIdFromStoreElseSystemLocale) {
	const QString fromSystem = LanguageHandler::langId();
	EXPECT_FALSE(fromSystem.isEmpty());
	EXPECT_FALSE(fromSystem.contains('_'));
	QSettings("KorvinaLanguageTest", "Store").setValue("LangID", "fr");
	EXPECT_EQ(LanguageHandler::langId(), "fr");
}

TEST_F(LanguageHandlerTest, GermanTranslationsAreInstalledOnce) {
	KorvinaTest::MessageRecorder rec;
	LanguageHandler::instance().installTranslator("de");
	EXPECT_EQ(appText(), "Programmtext");
	EXPECT_EQ(qtText(), "Bibliothekstext");
	EXPECT_EQ(stored(), "de");
	// the German texts, the program's number convention
	EXPECT_EQ(QLocale().decimalPoint(), QChar('.'));
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Qt translation file loaded successfully"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Application translator loaded successfully"), 1);

	LanguageHandler::instance().installTranslator("de");
	EXPECT_TRUE(LanguageHandler::instance().hasAppTranslator());
	EXPECT_EQ(appText(), "Programmtext");

	LanguageHandler::instance().installTranslator("en");
	EXPECT_FALSE(LanguageHandler::instance().hasAppTranslator());
	EXPECT_FALSE(LanguageHandler::instance().hasQtTranslator());
	EXPECT_EQ(appText(), "Program text");
	EXPECT_EQ(stored(), "en");
	EXPECT_EQ(QLocale().language(), QLocale::English);
	EXPECT_TRUE(QLocale().numberOptions() & QLocale::RejectGroupSeparator);
}

TEST_F(LanguageHandlerTest, MissingTranslationsAreReportedAndTheProgramGoesOn) {
	QSettings("KorvinaLanguageTest", "Store").setValue("LangID", "en");
	{
		// Italian: only the Qt file is there
		KorvinaTest::MessageRecorder rec;
		LanguageHandler::instance().installTranslator("it");
		EXPECT_TRUE(LanguageHandler::instance().hasQtTranslator());
		EXPECT_FALSE(LanguageHandler::instance().hasAppTranslator());
		EXPECT_EQ(qtText(), "Testo della libreria");
		EXPECT_EQ(stored(), "en");
		EXPECT_EQ(QLocale().language(), QLocale::English);
		const std::string appFile = Panelo::Directories::appTranslationFilePath("it").toStdString();
		EXPECT_NE(rec.find(ZEK::MessageType::Progress,
			"Could not load application translator file: '" + appFile + "'.\n"), nullptr);
	}
	{
		// German without any file
		Panelo::Directories::appname = "NoSuchApp";
		KorvinaTest::MessageRecorder rec;
		LanguageHandler::instance().installTranslator("de");
		EXPECT_FALSE(LanguageHandler::instance().hasAppTranslator());
		EXPECT_EQ(appText(), "Program text");
		EXPECT_EQ(QLocale().decimalPoint(), QChar('.'));
		EXPECT_EQ(stored(), "en");
		const auto * e = rec.find(ZEK::MessageType::Progress, "Could not load application translator file: '");
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->fid, "[LanguageHandler::installTranslator]");
		EXPECT_EQ(e->verbose, 1);
		EXPECT_NE(rec.find(ZEK::MessageType::Progress, "Qt translation file path  = '"), nullptr);
	}
}

// A language choice the store cannot take is named with the file and the system's reason, as an
// error; the translation is installed all the same, and a later choice that is stored clears it.
TEST_F(LanguageHandlerTest, AChoiceThatCannotBeStoredIsNamed) {
	const QString file = QSettings("KorvinaLanguageTest", "Store").fileName();
	const QString folder = QFileInfo(file).absolutePath();
	for (const char * language : { "de", "en" }) {
		SCOPED_TRACE(language);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
		{
			// the settings folder is a file
			QFile blocker(folder);
			ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
		}
		KorvinaTest::MessageRecorder rec;
		LanguageHandler::instance().installTranslator(language);
		const QString problem = LanguageHandler::instance().writeProblem();
		EXPECT_EQ(problem, QString("The language choice '%1' could not be saved in '%2': '%3' is no folder. The program "
			"starts in its former language next time.").arg(language, file, folder));
		const auto * e = rec.find(ZEK::MessageType::Error, problem.toStdString());
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->fid, "[LanguageHandler::storeLanguage]");
		EXPECT_EQ(appText(), QString(language) == "de" ? "Programmtext" : "Program text");

		ASSERT_TRUE(QFile::remove(folder));
		LanguageHandler::instance().installTranslator(language);
		EXPECT_TRUE(LanguageHandler::instance().writeProblem().isEmpty());
		EXPECT_EQ(stored(), language);
	}
}


/*! A store name that is a link to a file holding none of the program's settings (a user's text,
	another program's settings) is not written through: the choice is named as not saved and the
	file keeps its bytes. A link to a store of the program (or to an empty file) is followed. A store
	refused at start, while the program keeps a private store instead, is named as well: the choice
	would be lost at exit. */
TEST_F(LanguageHandlerTest, AChoiceIsNotWrittenThroughALinkIntoAnotherFileNorLostInAPrivateStore) {
	const QString file = QSettings("KorvinaLanguageTest", "Store").fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString root = QFileInfo(folder).absolutePath();
	const QString target = root + "/linked-target.txt";
	enum Kind { LinkToText, LinkToOtherProgram, LinkToOwnStore, LinkToEmptyFile, KeptAwayAtStart };
	SettingsWriteReason::addProgramGroups({ "LanguageTestStore" });
	const struct {
		const char *	name;
		Kind			kind;
		QByteArray		bytes;
		bool			stored;
	} cases[] = {
		{ "a link to a user's text", LinkToText, "Dear diary,\nthe wall is wet.\n= not ini =\n", false },
		{ "a link to another program's settings", LinkToOtherProgram, "[General]\nfoo=1\n[Window]\nbar=2\n", false },
		// a language alone (a name many programs use) marks no store of the program
		{ "a link to another program's settings with a language", LinkToOtherProgram,
		  "[General]\nLangID=it\nRecentProjects=/home/u/a.prj\nMainWindowGeometry=@ByteArray(x)\n", false },
		{ "a link to a store of the program", LinkToOwnStore, "[General]\nLangID=it\n\n[LanguageTestStore]\nSeen=1\n", true },
		// the first write through it would make the user's empty file the program's
		{ "a link to an empty file", LinkToEmptyFile, "", false },
		{ "a store refused at start", KeptAwayAtStart, "", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir().mkpath(folder));
		QFile::remove(target);
		QString reason;
		QTemporaryDir privateStore;
		if (c.kind == KeptAwayAtStart) {
			ASSERT_TRUE(QDir().mkpath(file));
			QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, privateStore.path());
			SettingsWriteReason::keepAway("KorvinaLanguageTest", "Store", file, "it is no file");
			reason = "it is no file";
		}
		else {
			QFile out(target);
			ASSERT_TRUE(out.open(QIODevice::WriteOnly));
			out.write(c.bytes);
			out.close();
			ASSERT_TRUE(QFile::link(target, file));
			reason = QString("it is a link to '%1', which holds no settings of the program").arg(target);
		}

		LanguageHandler::instance().installTranslator("de");

		if (c.stored) {
			EXPECT_TRUE(LanguageHandler::instance().writeProblem().isEmpty())
				<< LanguageHandler::instance().writeProblem().toStdString();
			EXPECT_EQ("de", QSettings(target, QSettings::IniFormat).value("LangID").toString());
			EXPECT_TRUE(QFileInfo(file).isSymLink());
		}
		else {
			EXPECT_EQ(QString("The language choice 'de' could not be saved in '%1': %2. The program starts in its "
				"former language next time.").arg(file, reason), LanguageHandler::instance().writeProblem());
			if (c.kind != KeptAwayAtStart) {
				QFile in(target);
				ASSERT_TRUE(in.open(QIODevice::ReadOnly));
				EXPECT_EQ(c.bytes, in.readAll());
			}
		}
		// the rest of the run uses the usual store again
		QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		// the refusal of the start ends with the private store
		EXPECT_TRUE(SettingsWriteReason::openRefusal("KorvinaLanguageTest", "Store").isEmpty());
	}
	QFile::remove(target);
}

/*! A store that is no file (a FIFO would hold the program for ever) is neither read nor written, nor
	is a write-protected one (the super-user would write over the protection): the choice is named
	as not saved and the file stays as it was. */
TEST_F(LanguageHandlerTest, AStoreThatIsNoFileOrProtectedIsLeftAlone) {
	const QString file = QSettings("KorvinaLanguageTest", "Store").fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const struct {
		const char *	name;
		bool			fifo;
		const char *	reason;
	} cases[] = {
		{ "a FIFO", true, "it is no file" },
		{ "a write-protected file", false, "the file is write-protected" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir().mkpath(folder));
		const QByteArray before = "[General]\nLangID=it\n";
		if (c.fifo) {
			ASSERT_EQ(0, ::mkfifo(QFile::encodeName(file).constData(), 0644));
		}
		else {
			QFile out(file);
			ASSERT_TRUE(out.open(QIODevice::WriteOnly));
			out.write(before);
			out.close();
			ASSERT_TRUE(out.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
		}
		// a FIFO is not read: the system's language; a protected file is
		EXPECT_EQ(c.fifo ? QLocale::system().name().section('_', 0, 0) : QString("it"), LanguageHandler::langId());

		LanguageHandler::instance().installTranslator("de");

		EXPECT_EQ(QString("The language choice 'de' could not be saved in '%1': %2. The program starts in its former "
			"language next time.").arg(file, c.reason), LanguageHandler::instance().writeProblem());
		if (c.fifo) {
			EXPECT_FALSE(QFileInfo(file).isFile());
		}
		else {
			QFile in(file);
			ASSERT_TRUE(in.open(QIODevice::ReadOnly));
			EXPECT_EQ(before, in.readAll());
		}
		ASSERT_TRUE(QDir(folder).removeRecursively());
	}
}


TEST_F(LanguageHandlerTest, NumbersFollowTheDefaultLocaleWithoutGroupSeparators) {
	struct Case { QLocale::Language lang; const char * text; bool ok; double value; };
	const Case cases[] = {
		{ QLocale::English, "1.5", true, 1.5 },
		{ QLocale::English, "1,000", false, 0 },
		{ QLocale::English, "abc", false, 0 },
		{ QLocale::German, "1,5", true, 1.5 },
		{ QLocale::German, "1.5", true, 1.5 },		// C-locale fallback
		{ QLocale::German, "1.000,5", false, 0 },
		{ QLocale::German, "-2e3", true, -2000 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		QLocale::setDefault(QLocale(c.lang));
		bool ok = !c.ok;
		const double v = Panelo::localeToDouble(Panelo::numberLocale(), c.text, ok);
		EXPECT_EQ(ok, c.ok);
		EXPECT_DOUBLE_EQ(v, c.value);
	}
	QLocale::setDefault(QLocale(QLocale::German));
	EXPECT_EQ(Panelo::numberLocale().toString(1234567.5, 'f', 1), "1234567,5");
}


// One number convention in every language and on every desktop: the widgets read and write
// numbers with a decimal point, a comma is refused (never read as a group separator: "0.240" once
// became 240 in a German spin box), and the C library reads and writes points too.
TEST_F(LanguageHandlerTest, NumbersHaveADecimalPointInEveryLanguage) {
	const bool germanDesktop = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
	std::setlocale(LC_ALL, "C");
	for (const char * desktop : { "C", "de_DE.UTF-8" }) {
		for (const char * language : { "en", "de", "it", "fr" }) {
			SCOPED_TRACE(std::string(desktop) + ", " + language);
			if (std::string(desktop) != "C") {
				ASSERT_TRUE(germanDesktop) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh)";
				// as the application object leaves it on a German desktop
				std::setlocale(LC_ALL, desktop);
				QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
			}
			LanguageHandler::instance().installTranslator(language);
			const QLocale locale;
			EXPECT_EQ(locale.decimalPoint(), QChar('.'));
			EXPECT_EQ(locale.toString(0.015, 'f', 3), QString("0.015"));
			bool ok = false;
			EXPECT_DOUBLE_EQ(locale.toDouble("0.240", &ok), 0.24);
			EXPECT_TRUE(ok);
			locale.toDouble("0,240", &ok);
			EXPECT_FALSE(ok);
			locale.toDouble("1,000", &ok);
			EXPECT_FALSE(ok);
			EXPECT_DOUBLE_EQ(Panelo::numberLocale().toDouble("0.015", &ok), 0.015);

			SpinBox spin;
			spin.setDecimals(3);
			spin.setRange(0, 10);
			EXPECT_DOUBLE_EQ(spin.valueFromText("0.240"), 0.24);
			spin.setValue(0.1);
			EXPECT_EQ(spin.text(), QString("0.100"));
			QString text = "0,240";
			int pos = 5;
			EXPECT_NE(spin.check(text, pos), QValidator::Acceptable);

			QDoubleValidator validator(0, 10, 3);
			text = "0,5";
			pos = 3;
			EXPECT_NE(validator.validate(text, pos), QValidator::Acceptable);
			text = "0.5";
			EXPECT_EQ(validator.validate(text, pos), QValidator::Acceptable);

			// the C library: printf, strtod and std::to_string
			EXPECT_EQ(std::to_string(0.5), "0.500000");
			EXPECT_DOUBLE_EQ(std::strtod("0.015", nullptr), 0.015);
			std::setlocale(LC_ALL, "C");
		}
	}
}


// A comma typed into a decimal spin box is refused at the key as a decimal comma is in the line
// edits: the reason names the decimal point, the digits typed after it are not taken, and Enter
// keeps the box's number (never 15, never read as 1.5 where a line edit refuses "1,5").
TEST_F(LanguageHandlerTest, ACommaTypedIntoASpinBoxIsRefusedWithTheDecimalPointNamed) {
	for (const char * desktop : { "C", "de_DE.UTF-8" }) {
		SCOPED_TRACE(desktop);
		if (std::string(desktop) != "C") {
			ASSERT_NE(std::setlocale(LC_ALL, desktop), nullptr) << "the locale is missing (scripts/install-deps.sh)";
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
		}
		LanguageHandler::instance().installTranslator("en");
		QDoubleSpinBox box;
		box.setDecimals(3);
		box.setRange(0, 10000);
		box.setValue(7);
		box.show();
		box.setFocus();
		QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(&box, "1,5");
		EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
		EXPECT_EQ(box.findChild<QLineEdit *>()->text(), "1");
		QTest::keyClick(&box, Qt::Key_Return);
		EXPECT_DOUBLE_EQ(box.value(), 7);
		QToolTip::hideText();
		std::setlocale(LC_ALL, "C");
	}
}


// A text pasted into a spin box follows the rule of a typed one and of the line edits: a decimal
// box refuses a comma with the decimal point named, a whole-number box refuses a separator (the
// value stays in both). The boxes' own reading
// takes a comma for a group separator once the range reaches 1000 and drops it ("1,5" became 15).
// Pasted with the keyboard and from the context menu's road (QLineEdit::paste), and dropped in
// by an input method.
TEST_F(LanguageHandlerTest, APastedNumberFollowsTheRuleOfATypedOne) {
	LanguageHandler::instance().installTranslator("en");
	struct Row { bool whole; double min, max; int decimals; const char * pasted; double expected; };
	const Row rows[] = {
		// a decimal comma: refused, never 15 or 5
		{ false, 0.1, 1000, 2, "1,5", 0.1 },
		{ false, 0.1, 1000, 2, "0,5", 0.1 },
		{ false, -2000, 2000, 2, "1,5", -2000 },
		{ false, 0.001, 10, 3, "0,015", 0.001 },
		{ false, 0, 100, 1, "12,5", 0 },
		{ false, 0.1, 1000, 2, "2.25", 2.25 },
		// two separators: refused, the value stays
		{ false, 0.1, 1000, 2, "1.234,5", 0.1 },
		{ false, 0.1, 1000, 2, "1,234.5", 0.1 },
		// whole numbers: refused, never 15 or 1000
		{ true, 0, 10000, 0, "1,5", 0 },
		{ true, 0, 10000, 0, "1.5", 0 },
		{ true, 0, 10000, 0, "1,000", 0 },
		{ true, 0, 10000, 0, "42", 42 },
		{ false, 0, 10000, 0, "1,5", 0 },
	};
	QClipboard * clipboard = QApplication::clipboard();
	for (const Row & r : rows) {
		for (const char * road : { "Ctrl+V", "paste()", "input method" }) {
			SCOPED_TRACE(std::string(r.pasted) + " into " + std::to_string(r.min) + ".." + std::to_string(r.max)
				+ " by " + road);
			std::unique_ptr<QAbstractSpinBox> box;
			std::function<double()> value;
			if (r.whole && r.decimals == 0) {
				QSpinBox * s = new QSpinBox;
				s->setRange(static_cast<int>(r.min), static_cast<int>(r.max));
				s->setValue(static_cast<int>(r.min));
				value = [s]() { return double(s->value()); };
				box.reset(s);
			}
			else {
				QDoubleSpinBox * d = new QDoubleSpinBox;
				d->setDecimals(r.decimals);
				d->setRange(r.min, r.max);
				d->setValue(r.min);
				value = [d]() { return d->value(); };
				box.reset(d);
			}
			box->show();
			box->setFocus();
			QLineEdit * edit = box->findChild<QLineEdit *>();
			ASSERT_NE(edit, nullptr);
			QTest::keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
			const QString text = QString::fromUtf8(r.pasted);
			if (std::string(road) == "input method") {
				QInputMethodEvent event;
				event.setCommitString(text);
				QCoreApplication::sendEvent(edit, &event);
			}
			else {
				clipboard->setText(text);
				if (std::string(road) == "Ctrl+V")
					QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
				else
					edit->paste();
			}
			const bool refusedComma = !r.whole && r.decimals > 0 && text.contains(',') && !text.contains('.');
			if (refusedComma && std::string(road) == "Ctrl+V") {
				EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("decimal point")
					&& QToolTip::text().contains(QString(text).replace(',', '.'))) << QToolTip::text().toStdString();
			}
			box->interpretText();
			EXPECT_NEAR(value(), r.expected, 1e-12) << "shown: " << box->text().toStdString();
			QToolTip::hideText();
		}
	}
	// a date box keeps its own texts: a comma of its format stays
	QDateEdit date(QDate(2020, 1, 1));
	date.setDisplayFormat("MMM d, yyyy");
	date.show();
	date.setFocus();
	QTest::keyClick(&date, Qt::Key_A, Qt::ControlModifier);
	clipboard->setText(QLocale().toString(QDate(2021, 3, 4), "MMM d, yyyy"));
	QTest::keyClick(&date, Qt::Key_V, Qt::ControlModifier);
	date.interpretText();
	EXPECT_EQ(date.date(), QDate(2021, 3, 4)) << date.text().toStdString();
}


// A number typed key by key into a spin box gives the value the same text pasted gives; where
// the pasted text is refused, the typed one is refused visibly (with the reason below the box),
// never a keystroke dropped without a word ("1e-2" became 1, "1e3" became 13, "-5" became 5).
TEST_F(LanguageHandlerTest, ATypedNumberGivesThePastedValueOrIsRefusedVisibly) {
	const bool germanDesktop = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
	std::setlocale(LC_ALL, "C");
	const QString minus = QString(QChar(0x2212)) + "5";
	const QString texts[] = { "1e-2", "5e-1", "1e-5", "1e3", "2.5E2", minus, "1,234.5" };
	QClipboard * clipboard = QApplication::clipboard();
	for (const char * desktop : { "C", "de_DE.UTF-8" }) {
		if (std::string(desktop) != "C") {
			ASSERT_TRUE(germanDesktop) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh)";
			std::setlocale(LC_ALL, desktop);
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
		}
		LanguageHandler::instance().installTranslator("en");
		for (const bool whole : { false, true }) {
			for (const QString & text : texts) {
				SCOPED_TRACE(std::string(desktop) + (whole ? ", whole number: " : ", decimal: ") + text.toStdString());
				double values[2] = { 0, 0 };
				QString refusals[2];
				for (const bool typed : { false, true }) {
					std::unique_ptr<QAbstractSpinBox> box;
					std::function<double()> value;
					if (whole) {
						QSpinBox * s = new QSpinBox;
						s->setRange(-10000, 10000);
						s->setValue(7);
						value = [s]() { return double(s->value()); };
						box.reset(s);
					}
					else {
						QDoubleSpinBox * d = new QDoubleSpinBox;
						d->setDecimals(3);
						d->setRange(-10000, 10000);
						d->setValue(7);
						value = [d]() { return d->value(); };
						box.reset(d);
					}
					box->show();
					box->setFocus();
					QTest::keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
					QToolTip::hideText();
					if (typed) {
						for (const QChar c : text) {
							Qt::Key key = Qt::Key_unknown;
							if (c.isDigit())
								key = static_cast<Qt::Key>(Qt::Key_0 + c.digitValue());
							else if (c == 'e' || c == 'E')
								key = Qt::Key_E;
							else if (c == '-')
								key = Qt::Key_Minus;
							else if (c == ',')
								key = Qt::Key_Comma;
							else if (c == '.')
								key = Qt::Key_Period;
							QTest::sendKeyEvent(QTest::Click, box.get(), key, QString(c), Qt::NoModifier);
							if (QToolTip::isVisible() && !QToolTip::text().isEmpty())
								refusals[1] += QToolTip::text() + "\n";
						}
					}
					else {
						clipboard->setText(text);
						QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
						if (QToolTip::isVisible())
							refusals[0] = QToolTip::text();
					}
					// left: the text is taken as a whole or refused
					QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
					QCoreApplication::sendEvent(box.get(), &out);
					values[typed ? 1 : 0] = value();
					QToolTip::hideText();
				}
				if (values[0] != 7) {
					// the pasted text was taken: the typed one gives its value, without a refusal
					EXPECT_DOUBLE_EQ(values[1], values[0]);
					EXPECT_TRUE(refusals[1].isEmpty()) << refusals[1].toStdString();
				}
				else {
					EXPECT_FALSE(refusals[0].isEmpty()) << "a refused paste says why";
					EXPECT_FALSE(refusals[1].isEmpty()) << "typed: " << values[1] << " without a refusal";
				}
			}
		}
		std::setlocale(LC_ALL, "C");
	}
}


// A text left (focus out) or entered (Enter) in a spin box is taken as a whole or refused with
// its reason, the box keeping the value it had before the edit: typed key by key, pasted, typed
// in two goes with a click into the box between them, all end alike. A refused text keeps its
// dialog open (Enter and OK). A shortcut meanwhile takes the text first: a refused text holds
// it back, a text taken is what it reads; a button that takes no focus, clicked after it, reads
// what the box shows then. No action reads a part of the text. The
// box's own reading took the part read while typing ("1e" became 1, "1e400" the maximum 10000,
// "1,234.5" 1.234) while the same text pasted was refused. The texts are generated: every cut of
// numbers with exponents, huge and tiny numbers, group separators, typographic minus signs and
// blanks, on every kind of number box, under the C and the German desktop.
TEST_F(LanguageHandlerTest, ALeftTextIsTakenWholeOrRefusedWithTheOldValue) {
	const bool germanDesktop = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
	std::setlocale(LC_ALL, "C");
	const QString minus(QChar(0x2212));
	QStringList texts;
	for (const QString & full : { QString("1e-2"), QString("2.5E3"), QString("5e-1"), minus + "1e" + minus + "2",
								  QString("2.5e-2"), QString("1e40") })
		for (int n = 1; n <= full.size(); ++n)
			texts << full.left(n);
	texts << "1e400" << "-1e400" << "1e-400" << "1e30" << "0.0001" << "99999" << "1,234.5" << "1.234,5"
		  << "1,000" << "1.000" << "12,345,678" << minus + "5" << " 2 " << "1 000" << "2 ,5" << "+-5" << "0,015"
		  << "35" << "0.5e-2" << "1.25e-1" << "2.4E-1" << "5e-3" << "1.5e-4" << "2.5e1";
	texts.removeDuplicates();

	struct Kind { const char * name; bool whole; int decimals; const char * suffix; double low, high; };
	const Kind kinds[] = {
		{ "whole", true, 0, "", -10000, 10000 }, { "whole, 0 to 30", true, 0, "", 0, 30 },
		{ "decimal", false, 3, "", -10000, 10000 }, { "decimal, no digits", false, 0, "", -10000, 10000 },
		{ "decimal with unit", false, 2, " m", -10000, 10000 }, { "decimal, 0.001 to 10", false, 3, "", 0.001, 10 },
	};
	enum Road { TypedLeft, TypedEnter, PastedLeft, PastedEnter, ClickedInside, ClickedBeforeLast, OkClicked,
		ReadMeanwhile, Roads };
	const char * roadNames[] = { "typed, left", "typed, Enter", "pasted, left", "pasted, Enter",
								 "typed with a click into the box, left", "typed with a click before the last key, left",
								 "typed, OK clicked", "typed, read meanwhile" };
	QClipboard * clipboard = QApplication::clipboard();
	QStringList faults;
	for (const char * desktop : { "C", "de_DE.UTF-8" }) {
		if (std::string(desktop) != "C") {
			ASSERT_TRUE(germanDesktop) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh)";
			std::setlocale(LC_ALL, desktop);
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
		}
		LanguageHandler::instance().installTranslator("en");
		for (const Kind & kind : kinds) {
			for (const QString & text : texts) {
				const QString row = QString("%1, %2 box, \"%3\": ").arg(desktop, kind.name, text);
				// the number of a text as the program reads it: a decimal point, no box reads a
				// comma (as no line edit does)
				auto ownNumber = [&](const QString & t) {
					QString number = t.trimmed();
					number.replace(minus, "-");
					return number.contains(',') ? QString() : number;
				};
				double values[Roads] = {};
				bool refused[Roads] = {};
				bool open[Roads] = {};
				bool accepted[Roads] = {};
				QString shown[Roads];
				bool focused[Roads] = {};
				double read[2] = { 0, 0 };
				const bool isWholeNumberBox = kind.whole || kind.decimals == 0;
				for (int road = TypedLeft; road < Roads; ++road) {
					if (road == ClickedBeforeLast && text.size() < 2) {
						// nothing typed before the click
						values[road] = values[TypedLeft];
						refused[road] = refused[TypedLeft];
						continue;
					}
					// the box in a dialog with OK as its default button, a shortcut and a tool
					// button that takes no focus, both reading the box
					QDialog dialog;
					QVBoxLayout * layout = new QVBoxLayout(&dialog);
					QAbstractSpinBox * box = nullptr;
					std::function<double()> value;
					if (kind.whole) {
						QSpinBox * s = new QSpinBox;
						s->setRange(int(kind.low), int(kind.high));
						s->setSuffix(kind.suffix);
						s->setValue(7);
						value = [s]() { return double(s->value()); };
						box = s;
					}
					else {
						QDoubleSpinBox * d = new QDoubleSpinBox;
						d->setDecimals(kind.decimals);
						d->setRange(kind.low, kind.high);
						d->setSuffix(kind.suffix);
						d->setValue(7);
						value = [d]() { return d->value(); };
						box = d;
					}
					layout->addWidget(box);
					QToolButton * tool = new QToolButton;
					tool->setFocusPolicy(Qt::NoFocus);
					layout->addWidget(tool);
					QObject::connect(tool, &QToolButton::clicked, [&]() { read[1] = value(); });
					QAction * shortcut = new QAction(&dialog);
					shortcut->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_S));
					dialog.addAction(shortcut);
					QObject::connect(shortcut, &QAction::triggered, [&]() { read[0] = value(); });
					QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
					QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
					QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
					layout->addWidget(buttons);
					dialog.show();
					QApplication::setActiveWindow(&dialog);
					box->setFocus();
					QLineEdit * edit = box->findChild<QLineEdit *>();
					ASSERT_NE(edit, nullptr);
					// the number only, the unit stays
					edit->setSelection(0, edit->text().size() - QString(kind.suffix).size());
					QToolTip::hideText();
					auto watch = [&]() {
						if (QToolTip::isVisible() && !QToolTip::text().isEmpty()) {
							refused[road] = true;
							// a whole-number box says what it holds
							if (isWholeNumberBox && QToolTip::text().contains("decimal point"))
								faults << row + roadNames[road] + ": " + QToolTip::text();
						}
					};
					auto type = [&](const QString & part) {
						for (const QChar c : part) {
							Qt::Key key = Qt::Key_unknown;
							if (c.isDigit())
								key = static_cast<Qt::Key>(Qt::Key_0 + c.digitValue());
							else if (c == 'e' || c == 'E')
								key = Qt::Key_E;
							else if (c == '-')
								key = Qt::Key_Minus;
							else if (c == '+')
								key = Qt::Key_Plus;
							else if (c == ',')
								key = Qt::Key_Comma;
							else if (c == '.')
								key = Qt::Key_Period;
							else if (c == ' ')
								key = Qt::Key_Space;
							QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
							watch();
						}
					};
					if (road == PastedLeft || road == PastedEnter) {
						clipboard->setText(text);
						QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
						watch();
					}
					else if (road == ClickedInside || road == ClickedBeforeLast) {
						// the rest typed after a click at the end of the text
						const int half = road == ClickedInside ? (text.size() + 1) / 2 : text.size() - 1;
						type(text.left(half));
						QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier,
							QPoint(edit->width() - 2, edit->height() / 2));
						QTest::keyClick(box, Qt::Key_End);
						// the unit stays behind the number
						edit->setCursorPosition(edit->text().size() - QString(kind.suffix).size());
						type(text.mid(half));
					}
					else {
						type(text);
					}
					shown[road] = edit->text();
					if (road == TypedEnter || road == PastedEnter) {
						QTest::keyClick(box, Qt::Key_Return);
					}
					else if (road == OkClicked) {
						QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
						// the reason is shown again once the button is up
						QCoreApplication::processEvents();
					}
					else {
						if (road == ReadMeanwhile) {
							read[0] = read[1] = -1;
							QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
							// a refused text is refused at the shortcut, the reason shown once the key is up
							QCoreApplication::processEvents();
							watch();
							QTest::mouseClick(tool, Qt::LeftButton);
						}
						QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
						QCoreApplication::sendEvent(box, &out);
					}
					watch();
					values[road] = value();
					open[road] = dialog.isVisible();
					accepted[road] = dialog.result() == QDialog::Accepted;
					focused[road] = QApplication::focusWidget() == box || QApplication::focusWidget() == edit;
					QToolTip::hideText();
				}
				for (int road = TypedEnter; road < ReadMeanwhile; ++road)
					if (values[road] != values[TypedLeft])
						faults << row + QString("%1 gives %2, %3 gives %4").arg(roadNames[TypedLeft])
							.arg(values[TypedLeft]).arg(roadNames[road]).arg(values[road]);
				for (int road = TypedLeft; road < Roads; ++road) {
					if (values[road] == 7 && !refused[road])
						faults << row + roadNames[road] + ": the value stays without a refusal";
					// a value taken is the text's own number, never a part of it or the range's end
					bool ok = false;
					const QString number = ownNumber(text);
					const double own = QLocale::c().toDouble(number, &ok);
					if (values[road] != 7 && (!ok || std::fabs(own - values[road]) > 1e-9 * std::max(1.0, std::fabs(own))))
						faults << row + roadNames[road] + QString(": %1 taken").arg(values[road]);
					// a number the box holds is taken (in a decimal box with its exponent too)
					const double scaled = own * std::pow(10.0, kind.decimals);
					const bool holds = ok && own >= kind.low && own <= kind.high && std::fabs(own) >= 1e-300
						&& std::fabs(scaled - std::round(scaled)) < 1e-6 && !number.contains(' ')
						&& ((!kind.whole && kind.decimals > 0) || !number.contains(QRegularExpression("[eE.,]")));
					if (holds && std::fabs(own - values[road]) > 1e-9 * std::max(1.0, std::fabs(own)))
						faults << row + roadNames[road] + QString(": a number the box holds not taken (%1)").arg(values[road]);
				}
				// a refused text keeps the dialog open and the box in focus; an accepted dialog has
				// taken the number it showed
				for (const int road : { TypedEnter, PastedEnter, OkClicked }) {
					QString number = shown[road];
					number.chop(QString(kind.suffix).size());
					bool ok = false;
					const double own = QLocale::c().toDouble(ownNumber(number), &ok);
					if (accepted[road] && (open[road] || !ok || std::fabs(own - values[road]) > 1e-9 * std::max(1.0, std::fabs(own))))
						faults << row + roadNames[road] + QString(": the dialog took %1 for \"%2\"").arg(values[road]).arg(shown[road]);
					if (!accepted[road] && (!open[road] || !focused[road] || values[road] != 7))
						faults << row + roadNames[road] + QString(": refused, yet the dialog %1")
							.arg(open[road] ? "took the focus from the box" : "closed");
				}
				// -1: the shortcut did not run
				const double shortcutRead = values[TypedLeft] == 7 ? -1 : values[TypedLeft];
				if (read[0] != shortcutRead || read[1] != values[TypedLeft])
					faults << row + QString("read meanwhile: %1 by the shortcut, %2 by the button, left: %3")
						.arg(read[0]).arg(read[1]).arg(values[TypedLeft]);
			}
		}
		std::setlocale(LC_ALL, "C");
	}
	EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}


// A wizard's Next (Enter, a click, its mnemonic) does not go on past a refused text: the page
// stays with the box in focus and the value from before; a text the box takes goes on.
TEST_F(LanguageHandlerTest, AWizardStaysOnThePageOfARefusedText) {
	LanguageHandler::instance().installTranslator("en");
	enum Road { Enter, NextClicked, Mnemonic };
	for (const Road road : { Enter, NextClicked, Mnemonic }) {
		for (const QString & text : { QString("1e40"), QString("2.5e-2") }) {
			SCOPED_TRACE(text.toStdString() + ", road " + std::to_string(road));
			QWizard wizard;
			QWizardPage * first = new QWizardPage;
			QVBoxLayout * layout = new QVBoxLayout(first);
			QDoubleSpinBox * box = new QDoubleSpinBox;
			box->setRange(0.001, 10);
			box->setDecimals(3);
			box->setValue(0.24);
			layout->addWidget(box);
			wizard.addPage(first);
			wizard.addPage(new QWizardPage);
			wizard.show();
			QApplication::setActiveWindow(&wizard);
			box->setFocus();
			QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
			QTest::keyClicks(box, text);
			QAbstractButton * next = wizard.button(QWizard::NextButton);
			if (road == Enter) {
				QTest::keyClick(box, Qt::Key_Return);
			}
			else if (road == NextClicked) {
				QTest::mouseClick(next, Qt::LeftButton);
			}
			else {
				const int amp = next->text().indexOf('&');
				ASSERT_GE(amp, 0) << next->text().toStdString();
				const QChar letter = next->text().at(amp + 1).toUpper();
				QTest::keyClick(box, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
				// the button's shortcut clicks it a moment later
			}
			// the reason stays after the key or the button is up
			QTest::qWait(350);
			if (text == "1e40") {
				EXPECT_EQ(wizard.currentPage(), first);
				EXPECT_TRUE(box->hasFocus());
				EXPECT_DOUBLE_EQ(box->value(), 0.24);
				EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("1e40")) << QToolTip::text().toStdString();
			}
			else {
				EXPECT_NE(wizard.currentPage(), first);
				EXPECT_DOUBLE_EQ(box->value(), 0.025);
			}
			QToolTip::hideText();
		}
	}
}


// A step (the arrow, the wheel, the Up key) is a value of its own that a text refused later gives
// back; a click into the text is none: the part typed before it is no value of the box.
TEST_F(LanguageHandlerTest, AStepIsAValueOfItsOwnAClickIntoTheTextIsNone) {
	LanguageHandler::instance().installTranslator("en");
	enum Road { Arrow, Wheel, UpKey, ClickIntoText };
	for (const Road road : { Arrow, Wheel, UpKey, ClickIntoText }) {
		SCOPED_TRACE(road);
		QWidget window;
		QVBoxLayout * layout = new QVBoxLayout(&window);
		SpinBox * box = new SpinBox;
		box->setRange(0, 30);
		box->setDecimals(0);
		box->setValue(7);
		layout->addWidget(box);
		window.show();
		QApplication::setActiveWindow(&window);
		box->setFocus();
		QLineEdit * edit = box->findChild<QLineEdit *>();
		QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(box, "12");
		if (road == Arrow) {
			QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->upArrow());
		}
		else if (road == Wheel) {
			QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
				Qt::NoModifier, Qt::NoScrollPhase, false);
			QCoreApplication::sendEvent(box, &wheel);
		}
		else if (road == UpKey) {
			QTest::keyClick(box, Qt::Key_Up);
		}
		else {
			QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 2, edit->height() / 2));
		}
		QCoreApplication::processEvents();
		const double stepped = road == ClickIntoText ? 7 : 13;
		// a digit more makes a number out of the range
		edit->deselect();
		edit->setCursorPosition(edit->text().size());
		QTest::keyClick(box, Qt::Key_9);
		QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
		QCoreApplication::sendEvent(box, &out);
		EXPECT_DOUBLE_EQ(box->value(), stepped) << edit->text().toStdString();
		QToolTip::hideText();
	}
}
