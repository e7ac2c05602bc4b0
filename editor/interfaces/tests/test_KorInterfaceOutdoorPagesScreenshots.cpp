// The outdoor pages of the interface dialog at the dialog's own size: every label shows its unit.
#include <gtest/gtest.h>

#include <QLabel>

#include <KORVINA/Interface.h>

#include "InterfaceScreenshotFixture.h"
#include "KorInterfaceEditDialog.h"

namespace {

/*! The visible labels of the widget that do not show their whole text: one-line labels narrower
	than their text, wrapped ones lower than their lines. */
QStringList clippedLabels(const QWidget & w) {
	QStringList clipped;
	for (const QLabel * label : w.findChildren<QLabel *>()) {
		if (!label->isVisible() || label->text().isEmpty())
			continue;
		if (!label->wordWrap() && label->width() < label->sizeHint().width())
			clipped << QString("%1 (%2 < %3)").arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
		else if (label->wordWrap() && label->height() < label->heightForWidth(label->width()))
			clipped << QString("%1 (height %2 < %3)").arg(label->text()).arg(label->height())
				.arg(label->heightForWidth(label->width()));
	}
	return clipped;
}

class KorInterfaceOutdoorPagesScreenshots : public InterfaceTest::ScreenshotFixture {};

} // namespace


TEST_F(KorInterfaceOutdoorPagesScreenshots, LabelsShowTheirUnitsAtTheDialogsOwnSize) {
	const struct { KORVINA::Interface::climateTypeOutdoor_t type; const char * picture; } pages[] = {
		{ KORVINA::Interface::CTO_OutdoorUserData, "interface_dialog_outdoor_user_data.png" },
		{ KORVINA::Interface::CTO_OutdoorASHRAE160, "interface_dialog_outdoor_ashrae160.png" },
	};
	for (const auto & page : pages) {
		SCOPED_TRACE(page.picture);
		KORVINA::Interface iface;
		iface.m_name = "Outside";
		iface.m_type = KORVINA::Interface::IT_EngineeringOutdoor;
		iface.m_climateTypeOutdoor = page.type;
		KorInterfaceEditDialog d;
		d.populateUi(iface);
		d.show();
		QCoreApplication::processEvents();
		EXPECT_TRUE(d.grab().save(picturePath(page.picture)));
		{
			const QStringList cut = clippedLabels(d);
			EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
		}
		d.hide();
	}
}
