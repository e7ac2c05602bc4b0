/*
 * Exercises the one-line language string editor, its multi-row counterpart and the dialog between
 * them by typing into their real child widgets, then comparing the displayed text with the stored
 * value. The two are checked apart because a field may show a fallback the value does not hold.
 * The dialog tests set the process-wide exec hook before clicking the tool button; the click runs
 * the hook synchronously in place of a modal loop, and its return code decides whether the
 * dialog's edits reach the widget.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageStringEditDialog3.h>
#include <Panelo/LanguageStringEditWidget1.h>
#include <Panelo/LanguageStringEditWidget3.h>

using Panelo::Dialogs;
using Panelo::LanguageStringEditWidget1;
using Panelo::LanguageStringEditWidget3;

namespace {

QLineEdit * edit(QWidget & w, const char * name) {
	QLineEdit * e = w.findChild<QLineEdit *>(name);
	EXPECT_NE(e, nullptr) << name;
	return e;
}

// Entries are language:text pairs joined by a bar; fr and it are deliberately absent, so tests can
// tell a missing language from a stored one.
const std::string GERMAN_ENGLISH = "de:Ziegel|en:Brick";

} // namespace

TEST(LanguageStringEditWidget1Test, ShowingAValueNeverChangesIt) {
	LanguageStringEditWidget1 w;
	EXPECT_EQ(w.objectName(), "Panelo__LanguageStringEditWidget1");
	w.setLanguages("fr", "it", true);
	QSignalSpy changed(&w, &LanguageStringEditWidget1::textChanged);
	const ZEK::MultiLanguageString value(GERMAN_ENGLISH);
	w.setMultiLanguageString(value);
	EXPECT_EQ(w.lineEdit()->text(), "Brick");		// the English fallback is shown
	// Comparing the encoded form catches a displayed fallback being written back: "Brick" saved
	// under fr would add a third entry.
	EXPECT_EQ(w.multiLanguageString().encodedString(), value.encodedString());
	EXPECT_FALSE(w.multiLanguageString().hasLanguage("fr"));
	EXPECT_EQ(changed.count(), 0);

	w.setMultiLanguageString(ZEK::MultiLanguageString("Plain text"));
	EXPECT_EQ(w.lineEdit()->text(), "Plain text");

	// the user's typing is stored for the current language
	w.setMultiLanguageString(value);
	// Key clicks insert into whatever is there, so without clearing first the field would hold the
	// fallback plus the typed word.
	w.lineEdit()->clear();
	QTest::keyClicks(w.lineEdit(), "Brique");
	EXPECT_EQ(w.multiLanguageString().string("fr", false), "Brique");
	EXPECT_EQ(w.multiLanguageString().string("de", false), "Ziegel");
	EXPECT_GE(changed.count(), 1);
	// Emptying the field must remove the fr entry, not keep it with an empty text.
	w.lineEdit()->clear();
	EXPECT_FALSE(w.multiLanguageString().hasLanguage("fr"));
}

TEST(LanguageStringEditWidget3Test, RowsAndThirdLanguage) {
	LanguageStringEditWidget3 w("en", true, nullptr);
	EXPECT_EQ(w.thirdLanguage(), "cz");
	w.setMultiLanguageString(ZEK::MultiLanguageString("en:Brick|fr:Brique"));
	// English is already the current language here, so its separate row is redundant. The check
	// uses isHidden because the window is never shown, and isVisible would be false for every row.
	EXPECT_TRUE(edit(w, "lineEditEnglish")->isHidden());
	EXPECT_EQ(w.findChild<QLabel *>("labelCurrentLanguageCaption")->text(), "en");

	QComboBox * combo = w.findChild<QComboBox *>("comboBoxThirdLanguage");
	// Selecting an entry must refresh both the caption and the text of the third row; typing there
	// then changes fr alone.
	combo->setCurrentIndex(combo->findText("fr"));
	EXPECT_EQ(w.findChild<QLabel *>("labelThirdLanguageCaption")->text(), "fr");
	EXPECT_EQ(edit(w, "lineEdit3rdLanguage")->text(), "Brique");
	edit(w, "lineEdit3rdLanguage")->clear();
	QTest::keyClicks(edit(w, "lineEdit3rdLanguage"), "Tuile");
	EXPECT_EQ(w.multiLanguageString().string("fr", false), "Tuile");
	EXPECT_EQ(w.multiLanguageString().string("en", false), "Brick");

	LanguageStringEditWidget3 noSelection("de", false, nullptr);
	EXPECT_EQ(noSelection.thirdLanguage(), "it");
	EXPECT_TRUE(noSelection.findChild<QComboBox *>("comboBoxThirdLanguage")->isHidden());
}

TEST(LanguageStringEditDialog3Test, ValueRoundTripsUnchanged) {
	for (bool readOnly : { false, true }) {
		SCOPED_TRACE(readOnly ? "read-only" : "editable");
		LanguageStringEditWidget1 w;
		w.setLanguages("de", "it", true);
		w.setReadOnly(readOnly);
		const ZEK::MultiLanguageString value(GERMAN_ENGLISH);
		w.setMultiLanguageString(value);
		QSignalSpy finished(&w, &LanguageStringEditWidget1::editingFinished);
		int runs = 0;
		Dialogs::hooks().exec = [&](QDialog & d) {
			++runs;
			Panelo::LanguageStringEditDialog3 & dlg = dynamic_cast<Panelo::LanguageStringEditDialog3 &>(d);
			EXPECT_EQ(dlg.size(), QSize(1000, 300));
			EXPECT_EQ(edit(*dlg.m_widget, "lineEditCurrent")->text(), "Ziegel");
			EXPECT_EQ(edit(*dlg.m_widget, "lineEditEnglish")->text(), "Brick");
			// The value holds only de and en, so the third row stays empty instead of showing the
			// English fallback.
			EXPECT_EQ(edit(*dlg.m_widget, "lineEdit3rdLanguage")->text(), "");
			EXPECT_EQ(edit(*dlg.m_widget, "lineEditCurrent")->isReadOnly(), readOnly);
			EXPECT_EQ(dlg.m_widget->multiLanguageString().encodedString(), value.encodedString());
			return int(QDialog::Accepted);
		};
		w.toolButton()->click();
		// Proves the hook ran; otherwise its expectations would be skipped silently.
		EXPECT_EQ(runs, 1);
		EXPECT_EQ(w.multiLanguageString().encodedString(), value.encodedString());
		EXPECT_EQ(w.lineEdit()->text(), "Ziegel");
		// Accepting emits the signal once, even when read-only and with nothing changed.
		EXPECT_EQ(finished.count(), 1);
	}
}

TEST(LanguageStringEditDialog3Test, CancelKeepsTheValue) {
	LanguageStringEditWidget1 w;
	w.setLanguages("de", "it", false);
	w.setMultiLanguageString(ZEK::MultiLanguageString(GERMAN_ENGLISH));
	QSignalSpy finished(&w, &LanguageStringEditWidget1::editingFinished);
	Dialogs::hooks().exec = [&](QDialog & d) {
		Panelo::LanguageStringEditDialog3 & dlg = dynamic_cast<Panelo::LanguageStringEditDialog3 &>(d);
		QLineEdit * current = edit(*dlg.m_widget, "lineEditCurrent");
		current->clear();
		QTest::keyClicks(current, "Backstein");
		// The dialog already holds the new text here, while after rejection the widget still has
		// "Ziegel", so edits stay in the dialog until accepted.
		EXPECT_EQ(dlg.m_widget->multiLanguageString().string("de", false), "Backstein");
		return int(QDialog::Rejected);
	};
	w.toolButton()->click();
	EXPECT_EQ(w.multiLanguageString().string("de", false), "Ziegel");
	EXPECT_EQ(finished.count(), 0);

	Dialogs::hooks().exec = [&](QDialog & d) {
		Panelo::LanguageStringEditDialog3 & dlg = dynamic_cast<Panelo::LanguageStringEditDialog3 &>(d);
		QLineEdit * current = edit(*dlg.m_widget, "lineEditCurrent");
		current->clear();
		QTest::keyClicks(current, "Backstein");
		return int(QDialog::Accepted);
	};
	w.toolButton()->click();
	EXPECT_EQ(w.multiLanguageString().string("de", false), "Backstein");
	EXPECT_EQ(w.lineEdit()->text(), "Backstein");
	// The spy has counted since before the cancelled run, so a total of one belongs to the
	// accepted run alone.
	EXPECT_EQ(finished.count(), 1);
}
