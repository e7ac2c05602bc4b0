#ifndef Panelo_ReportPreviewPageWidgetH
#define Panelo_ReportPreviewPageWidgetH

#include <QWidget>

namespace Panelo {

class ReportPreview;
class ReportSettingsBase;

/*! A page of the preview's tool box that switches report frames or changes report settings. Its
	parent must be the preview dialog. */
class ReportPreviewPageWidget : public QWidget {
	Q_OBJECT
public:
	explicit ReportPreviewPageWidget(QWidget * parent);

	/*! Stores the settings and emits settingsChanged(). */
	void setReportSettings(ReportSettingsBase * settings);
	ReportSettingsBase * reportSettings() const { return m_reportSettings; }
	ReportPreview * preview() const { return m_preview; }

signals:
	void visibilityChanged(int frameType, bool visible);
	void reportSettingsChanged();
	void settingsChanged();

protected:
	ReportSettingsBase *	m_reportSettings = nullptr;
	ReportPreview *			m_preview = nullptr;
};

} // namespace Panelo

#endif // Panelo_ReportPreviewPageWidgetH
