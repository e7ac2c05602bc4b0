/*
 * Checks that the project information page hands back the content of the body alone, without the
 * document around it, whether the text was set by setDescription() or put into the editor
 * directly.
 */
#include <gtest/gtest.h>

#include <QTextEdit>
#include <QWizard>

#include <Panelo/RichTextEditWidget.h>
#include <Panelo/SignalingTextEdit.h>

#include "KorNewProjectWPInfo.h"

TEST(KorNewProjectWPInfo, DescriptionIsTheBodyOfTheEditedDocument) {
	QWizard wizard;
	auto * page = new KorNewProjectWPInfo(&wizard);
	EXPECT_EQ(page->title(), "Project information");
	EXPECT_EQ(page->subTitle(), "You can enter a description of the project here.");

	page->setDescription("<html><head><title>T</title></head><body><p>Wall of <b>brick</b></p></body></html>");
	const QString body = page->description();
	EXPECT_TRUE(body.contains("brick"));
	EXPECT_FALSE(body.contains("<body")) << body.toStdString();
	EXPECT_FALSE(body.contains("</body>")) << body.toStdString();
	EXPECT_FALSE(body.contains("<title>")) << body.toStdString();
	// The title "T" belongs to the head and is no part of the text, and bold leaves no trace in
	// toPlainText().
	EXPECT_EQ(page->findChild<Panelo::RichTextEditWidget *>("widget")->textEdit()->toPlainText(), "Wall of brick");

	// typed text reaches the description too
	page->findChild<Panelo::RichTextEditWidget *>("widget")->textEdit()->setPlainText("typed");
	EXPECT_TRUE(page->description().contains("typed"));
}
