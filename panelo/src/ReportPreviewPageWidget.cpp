/*
 * Base for the settings pages in the preview's tool box: it holds the settings pointer and emits
 * settingsChanged when a new one is set.
 */
#include <Panelo/ReportPreviewPageWidget.h>

#include <Panelo/ReportPreview.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace Panelo {

ReportPreviewPageWidget::ReportPreviewPageWidget(QWidget * parent) :
	QWidget(parent)
{
	if (objectName().isEmpty())
		setObjectName("Panelo__ReportPreviewPageWidget");
	resize(294, 456);
	setWindowTitle(QCoreApplication::translate("Panelo::ReportPreviewPageWidget", "Form"));
	QMetaObject::connectSlotsByName(this);
	// The parent must be the ReportPreview itself; a null or other parent gives null and fails the
	// assertion in debug builds.
	m_preview = dynamic_cast<ReportPreview *>(parent);
	Q_ASSERT(m_preview != nullptr);
}

void ReportPreviewPageWidget::setReportSettings(ReportSettingsBase * settings) {
	m_reportSettings = settings;
	emit settingsChanged();
}

} // namespace Panelo
