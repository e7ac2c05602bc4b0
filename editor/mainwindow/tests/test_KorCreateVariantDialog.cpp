/*
 * Tests createVariant() without a real modal run. VariantRun::run() installs hooks that collect
 * critical boxes and stand in for the dialog's execution: they read the proposed texts, may type a
 * name, then accept or reject. The strings that createVariant() fills start as "untouched", which
 * shows whether a refused or cancelled run wrote to them.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "KorCreateVariantDialog.h"
#include "ui_KorCreateVariantDialog.h"

namespace {

/*! Runs createVariant with a stand-in for the modal run: it records the proposal, types the
	given file name, presses OK (or Cancel) and reports the critical boxes shown. */
struct VariantRun {
	// Returns what createVariant() returns. The hooks refer to the local dlg, so the exec hook is
	// usable only while this call is active.
	bool run(const std::string & projectFile, const QString & typedName, bool pressOk) {
		KorCreateVariantDialog dlg(nullptr);
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString &, const QString & text) {
			m_critical << text; };
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			m_proposedName = dlg.ui()->lineEditFilename->text();
			m_proposedDescription = dlg.ui()->lineEditDescription->text();
			// A null QString() keeps the proposed name, while "   " is not null and is typed in.
			if (!typedName.isNull())
				dlg.ui()->lineEditFilename->setText(typedName);
			// When accept() refuses the name, the result of the new dialog is still its initial 0,
			// Rejected, so a refusal ends like a cancel.
			if (pressOk)
				dlg.accept();
			else
				dlg.reject();
			return d.result();
		};
		return dlg.createVariant(QString::fromStdString(projectFile), m_newFile, m_description);
	}
	QString		m_proposedName;
	QString		m_proposedDescription;
	QString		m_newFile = "untouched";
	std::string	m_description = "untouched";
	QStringList	m_critical;
};

} // namespace


TEST(KorCreateVariantDialog, ProposesTheFirstFreeVariantName) {
	KorvinaTest::ScratchDir dir;
	dir.write("wall.k6p", "");
	dir.write("wall-1.k6p", "");
	dir.write("a.b.k6p", "");
	struct Case { const char * file; const char * name; const char * description; };
	const Case cases[] = {
		{ "wall.k6p", "wall-2", "A new variant based on project file 'wall'." },
		{ "a.b.k6p", "a.b-1", "A new variant based on project file 'a.b'." },
	};
	// wall-1.k6p exists, so the proposal for 'wall' goes on to wall-2; 'a.b' loses just its last
	// suffix, and number 1 is free.
	for (const Case & c : cases) {
		VariantRun r;
		EXPECT_TRUE(r.run(dir.path(c.file), QString(), true));
		EXPECT_EQ(r.m_proposedName, QString(c.name));
		EXPECT_EQ(r.m_proposedDescription, QString(c.description));
		EXPECT_EQ(r.m_newFile, QString::fromStdString(dir.path(std::string(c.name) + ".k6p")));
		EXPECT_EQ(r.m_description, c.description);
	}
}


TEST(KorCreateVariantDialog, TrimsTheNameAndRefusesEmptyOrExistingNames) {
	KorvinaTest::ScratchDir dir;
	dir.write("wall.k6p", "");
	dir.write("wall-1.k6p", "");

	VariantRun trimmed;
	EXPECT_TRUE(trimmed.run(dir.path("wall.k6p"), "  winter  ", true));
	EXPECT_EQ(trimmed.m_newFile, QString::fromStdString(dir.path("winter.k6p")));

	VariantRun blank;
	EXPECT_FALSE(blank.run(dir.path("wall.k6p"), "   ", true));	// stays open: not accepted
	EXPECT_EQ(blank.m_critical, QStringList({ "The new variant needs a unique file name." }));

	VariantRun existing;
	// The leading space shows that trimming comes before the existence check: " wall-1" meets
	// wall-1.k6p.
	EXPECT_FALSE(existing.run(dir.path("wall.k6p"), " wall-1", true));
	EXPECT_EQ(existing.m_critical,
		QStringList({ "A file with this variant name exists already, please select another one!" }));
	EXPECT_EQ(existing.m_newFile, QString("untouched"));
}


TEST(KorCreateVariantDialog, CancelLeavesTheCallersValues) {
	KorvinaTest::ScratchDir dir;
	VariantRun r;
	EXPECT_FALSE(r.run(dir.path("wall.k6p"), QString(), false));
	EXPECT_EQ(r.m_newFile, QString("untouched"));
	EXPECT_EQ(r.m_description, "untouched");
	EXPECT_TRUE(r.m_critical.isEmpty());
}
