/*
 * Tests the project information dialog and the comment editor on an open project: what they show,
 * when they push an undo command and what is stored. The central rule is that showing or leaving a
 * field without a change pushes nothing, so stored text is not rewritten into the editor's own
 * form. The constructor creates a project through a callback in place of the wizard, and the tests
 * then simulate keys and focus and compare the project with the undo stack.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <KORVINA/Project.h>
#include <Panelo/RichTextEditWidget.h>
#include <Panelo/SignalingTextEdit.h>

#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectDescriptionEditWidget.h"
#include "KorProjectHandler.h"
#include "KorProjectInformationDialog.h"
#include "KorSettings.h"
#include "test_KorNewProjectWizardFixtures.h"

using namespace WizardTest;

namespace {

/*! Settings, an open project and the undo stand-in. */
class InformationEditorTest : public ::testing::Test {
protected:
	InformationEditorTest() :
		m_settings(new KorSettings("KorvinaTest", "EditorProjectsetupTests")),
		m_handler(new KorProjectHandler)
	{
		m_settings->setDefaults();
		// The callback fills the project without any window; returning true stands for a completed
		// wizard. It must be set before newProject is called.
		m_handler->setNewProjectWizard([](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
			p.m_projectName = "Wall";
			p.m_location = "Berlin";
			p.m_constructionID = "W-1";
			p.m_userName = "Ann";
			p.m_company = "Lab";
			p.m_description = "<p>d</p>";
			p.m_comment = "<p>old comment</p>";
			return true;
		});
		m_handler->newProject(nullptr);
	}

	KORVINA::Project & project() { return m_handler->project(); }
	QUndoStack & undoStack() { return m_app.m_undoStack; }

	/*! The texts of all commands on the undo stack. */
	std::vector<QString> commandTexts() {
		// Commands that were undone but are still on the stack are included, since count() covers
		// them too.
		std::vector<QString> texts;
		for (int i = 0; i < undoStack().count(); ++i)
			texts.push_back(undoStack().command(i)->text());
		return texts;
	}

	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorProjectHandler>	m_handler;
	EditorTest::TestAppInterface		m_app;
};


TEST_F(InformationEditorTest, DialogShowsTheProjectAndTabbingWithoutTypingPushesNothing) {
	KorProjectInformationDialog dialog(nullptr);
	const char * const edits[] = { "lineEditProjectName", "lineEditLocation", "lineEditConstructionID", "lineEditUser",
		"lineEditCompany" };
	const char * const texts[] = { "Wall", "Berlin", "W-1", "Ann", "Lab" };
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(child<QLineEdit>(dialog, edits[i])->text(), texts[i]);
	Panelo::RichTextEditWidget * description = child<Panelo::RichTextEditWidget>(dialog, "textEditDescription");
	EXPECT_EQ(description->textEdit()->toPlainText(), "d");
	EXPECT_EQ(undoStack().count(), 0);	// filling pushes nothing

	dialog.show();
	// Without an active window, focusWidget() would not report the field that has the focus.
	QApplication::setActiveWindow(&dialog);
	child<QLineEdit>(dialog, edits[0])->setFocus();
	for (int i = 0; i < 5; ++i) {
		// Asserted because the key goes to whatever has the focus; after a wrong step the
		// remaining ones would test other widgets.
		ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(dialog, edits[i]));
		QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
	}
	EXPECT_EQ(QApplication::focusWidget(), description->textEdit());
	// leaving a field without typing stores nothing (the description stays as stored)
	EXPECT_EQ(commandTexts(), std::vector<QString>());
	EXPECT_EQ(project().m_projectName, "Wall");
	EXPECT_EQ(project().m_company, "Lab");
	EXPECT_EQ(project().m_description, "<p>d</p>");

	// a typed field is stored, the others stay as they are
	QTest::keyClicks(child<QLineEdit>(dialog, edits[1]), "er");
	QTest::keyClick(child<QLineEdit>(dialog, edits[1]), Qt::Key_Return);
	// Two typed letters make one command, as a line edit is stored when editing is finished, not
	// with each key.
	EXPECT_EQ(commandTexts(), std::vector<QString>(1, "Project information modified"));
	EXPECT_EQ(project().m_description, "<p>d</p>");
}


TEST_F(InformationEditorTest, PlainDescriptionStaysPlainText) {
	// Characters that mean something in HTML, a text that looks like a tag, and the empty text:
	// each has to survive being shown and left.
	for (const char * text : { "U < 0.24 W/m2K & RH > 80 %", "a <b> c", "" }) {
		SCOPED_TRACE(text);
		project().m_description = text;
		project().m_comment = text;
		KorProjectInformationDialog dialog(nullptr);
		Panelo::RichTextEditWidget * description = child<Panelo::RichTextEditWidget>(dialog, "textEditDescription");
		// "<b>" can be read as markup, so what is displayed is not compared for this text; that it
		// stays stored unchanged is checked below.
		if (std::string(text) != "a <b> c") {
			EXPECT_EQ(description->textEdit()->toPlainText().toStdString(), text);
		}
		dialog.show();
		QApplication::setActiveWindow(&dialog);
		// Focus goes into the first field, out by Tab and back, so editing ends in it without a
		// change.
		child<QLineEdit>(dialog, "lineEditProjectName")->setFocus();
		QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
		child<QLineEdit>(dialog, "lineEditProjectName")->setFocus();
		EXPECT_EQ(project().m_description, text);

		// The same check for the comment, which this editor handles, while the dialog handles the
		// description.
		KorProjectDescriptionEditWidget editor(nullptr);
		editor.updateFromProject();
		editor.onEditingFinished();
		EXPECT_EQ(project().m_comment, text);
	}
	// Checked after the loop, so it covers both editors and all three texts.
	EXPECT_EQ(undoStack().count(), 0);
}


TEST_F(InformationEditorTest, TypedTextsAreStoredTrimmedAndCancelKeepsThem) {
	KorProjectInformationDialog dialog(nullptr);
	QLineEdit * name = child<QLineEdit>(dialog, "lineEditProjectName");
	name->clear();
	QTest::keyClicks(name, "  P \t");
	QTest::keyClick(name, Qt::Key_Return);
	EXPECT_EQ(project().m_projectName, "P");
	EXPECT_EQ(project().m_location, "Berlin");

	// every character typed into the description is one command
	const int before = undoStack().count();
	Panelo::SignalingTextEdit * description = child<Panelo::RichTextEditWidget>(dialog, "textEditDescription")->textEdit();
	// The cursor has to be behind the existing "d", so that typing gives "dxyz".
	description->moveCursor(QTextCursor::End);
	QTest::keyClicks(description, "xyz");
	EXPECT_EQ(undoStack().count() - before, 3);
	EXPECT_NE(project().m_description.find("dxyz"), std::string::npos) << project().m_description;

	child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
	EXPECT_EQ(dialog.result(), QDialog::Rejected);
	// Cancel does not take back what was stored: each edit was already a command of its own, and
	// only the undo stack reverts it.
	EXPECT_EQ(project().m_projectName, "P");

	// Index 0 undoes all commands at once, from both the name and the description.
	undoStack().setIndex(0);
	EXPECT_EQ(project().m_projectName, "Wall");
	EXPECT_EQ(project().m_description, "<p>d</p>");
}


TEST_F(InformationEditorTest, DescriptionEditorPushesOnlyChanges) {
	KorProjectDescriptionEditWidget editor(nullptr);
	editor.updateFromProject();
	Panelo::RichTextEditWidget * rich = child<Panelo::RichTextEditWidget>(editor, "widgetRichTextEdit");
	EXPECT_EQ(rich->textEdit()->toPlainText(), "old comment");

	// the project's text in the editor's own form: finishing unchanged pushes nothing
	editor.onEditingFinished();
	// Serves as the base for the counts below.
	const int afterFirst = undoStack().count();
	EXPECT_EQ(afterFirst, 0);
	editor.onEditingFinished();
	EXPECT_EQ(undoStack().count(), afterFirst);

	rich->textEdit()->setPlainText("new comment");
	// setPlainText leaves the document marked as unmodified, so the flag is set by hand.
	rich->textEdit()->document()->setModified(true);	// as typing does
	emit rich->editingFinished();
	ASSERT_EQ(undoStack().count(), afterFirst + 1);
	EXPECT_EQ(undoStack().command(afterFirst)->text(), "Project description modified");
	// The body of the HTML is stored, trimmed, and not the plain text that was set.
	EXPECT_EQ(QString::fromStdString(project().m_comment), rich->htmlBody().trimmed());
	EXPECT_NE(project().m_comment.find("new comment"), std::string::npos);
	// The project now holds this text, so finishing once more has nothing to push.
	emit rich->editingFinished();
	EXPECT_EQ(undoStack().count(), afterFirst + 1);

	// undo changes only the project; the reload (the properties view calls it on the notice) shows it
	undoStack().undo();
	EXPECT_EQ(rich->textEdit()->toPlainText(), "new comment");
	editor.updateFromProject();
	EXPECT_EQ(rich->textEdit()->toPlainText(), "old comment");
}

} // namespace
