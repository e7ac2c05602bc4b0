/*
 * Builds one check box per pair of text and frame id and hands each to the report preview together
 * with its id.
 */
#include "KorReportFrameSwitchesPageWidget.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <Panelo/ReportPreview.h>

KorReportFrameSwitchesPageWidget::KorReportFrameSwitchesPageWidget(QWidget * preview,
	const std::vector<std::pair<QString, int> > & frames) :
	Panelo::ReportPreviewPageWidget(preview)
{
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setContentsMargins(8, 8, 8, 8);
	layout->setSpacing(6);
	Panelo::ReportPreview * reportPreview = qobject_cast<Panelo::ReportPreview *>(preview);
	for (const std::pair<QString, int> & frame : frames) {
		QCheckBox * box = new QCheckBox(frame.first, this);
		layout->addWidget(box);
		m_checkBoxes.push_back(box);
		// A parent that is null or of another class casts to null: the boxes then still appear but
		// switch no frame.
		if (reportPreview != nullptr)
			reportPreview->addFrameCheckBox(box, frame.second);
	}
	layout->addStretch(1);
}
