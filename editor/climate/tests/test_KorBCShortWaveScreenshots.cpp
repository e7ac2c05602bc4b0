// The boundary-condition editor on the short-wave page at its own size: the kind combo shows its
// whole entry, and no label is cut.
#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorProjectHandler.h"

namespace fs = std::filesystem;
using KORVINA::BoundaryCond;

namespace {

/*! Visible one-line labels and combo boxes of the widget that are narrower than their text. */
QStringList clippedTexts(const QWidget & w) {
	QStringList clipped;
	// isVisible() is true just for children of a shown widget, so the caller has to show the
	// dialog first; on a hidden one the result would be empty whatever the widths. Wrapping labels
	// are left out, since they may be narrower than their hint without losing text.
	for (const QLabel * label : w.findChildren<QLabel *>())
		if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()
			&& label->width() < label->sizeHint().width())
			clipped << QString("%1 (%2 < %3)").arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
	for (const QComboBox * combo : w.findChildren<QComboBox *>())
		if (combo->isVisible() && !combo->isEditable() && combo->width() < combo->sizeHint().width())
			clipped << QString("%1 (%2 < %3)").arg(combo->currentText()).arg(combo->width()).arg(combo->sizeHint().width());
	return clipped;
}

} // namespace


TEST(KorBCShortWaveScreenshots, KindComboShowsItsWholeEntry) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorvinaTest::ScratchDir dir;
	EditorTest::TestAppInterface app;
	KorProjectHandler handler;
	const fs::path file = fs::path(dir.str()) / "Wall1D.k6p";
	// Works on a copy, so the example in the source tree stays as it is.
	fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
	handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
	ASSERT_TRUE(handler.isValid());

	// opened on the page, and switched to it from the page a new condition starts with
	for (const BoundaryCond::condition_t opened : { BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BT_HeatConduction }) {
		SCOPED_TRACE(opened);
		KorBoundaryConditionEditDialog dialog(nullptr);
		BoundaryCond bc;
		bc.m_name = "Sun";
		bc.m_type = opened;
		bc.m_kind = opened == BoundaryCond::BT_ShortWaveRadiation ? BoundaryCond::BK_StandardRadiationModel
			: BoundaryCond::BK_Exchange;
		QStringList clipped;
		QString kind;
		// The hook stands in for the modal loop: it runs inside edit(), works the dialog and
		// returns a result at once, so nothing waits for a user.
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			d.show();
			QCoreApplication::processEvents();
			QComboBox * type = d.findChild<QComboBox *>("comboBoxType");
			// The enum value serves as the index of the type item. In the first pass this type is
			// already shown, so the call changes nothing.
			type->setCurrentIndex(BoundaryCond::BT_ShortWaveRadiation);
			QComboBox * kinds = d.findChild<QComboBox *>("comboBoxKind");
			// The kind is found by its item data, because its position depends on the type.
			kinds->setCurrentIndex(kinds->findData(int(BoundaryCond::BK_StandardRadiationModel)));
			kind = kinds->currentText();
			QCoreApplication::processEvents();
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			EXPECT_TRUE(d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + QString("/bc_edit_short_wave_from_%1.png").arg(opened)));
			// Measured before hide(), and after events were handled again, so that the widths
			// belong to the page now shown.
			clipped = clippedTexts(d);
			d.hide();
			return static_cast<int>(QDialog::Rejected);
		};
		EXPECT_FALSE(dialog.edit(bc, -1));
		// Shows that the long entry was really selected; otherwise the width check could pass on a
		// shorter text.
		EXPECT_TRUE(kind.endsWith("[StandardRadiationModel]")) << kind.toStdString();
		{
			const QStringList cut = clipped;
			EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
		}
	}
}
