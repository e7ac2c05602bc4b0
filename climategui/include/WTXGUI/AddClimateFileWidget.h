#ifndef WTXGUI_AddClimateFileWidgetH
#define WTXGUI_AddClimateFileWidgetH

#include <QWidget>

#include <ZEK/Path.h>

#include "WTXGUI/ClimateGuiSettings.h"
#include "WTXGUI/StationInformation.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Panelo {
	class BrowseFilenameWidget;
	class FileTreeSelector;
}

namespace WTXGUI {

/*! The "file" page of the add-climate-data dialog: a climate file is chosen and read, and the
	user gives the new station a name and up to four categories (directories below the user
	climate database). A preview in the user climate tree shows where it will appear. The widget
	writes nothing itself.
*/
class AddClimateFileWidget : public QWidget {
	Q_OBJECT
public:
	explicit AddClimateFileWidget(QWidget * parent = nullptr);
	~AddClimateFileWidget() override;

	/*! Takes the settings, scans the user climate database and fills the category boxes. */
	void setSettings(ClimateGuiSettings settings);
	/*! The station to add: the chosen file read completely, with name and categories (kind 1).
		Throws ZEK::Exception when the file cannot be read. */
	StationInformation stationInformation() const;
	/*! The file to write; empty while the name is empty or a name or category cannot be used
		as a directory or file name. */
	ZEK::Path targetPath() const;
	/*! True when a name is given and the chosen file holds usable data. Throws like stationInformation(). */
	bool hasUsableData() const;
	/*! The first name or category that cannot be used as a directory or file name; empty when all can. */
	QString invalidNameOrCategory() const;

	/*! The form. */
	struct Ui {
		Panelo::BrowseFilenameWidget *	editClimatePath = nullptr;
		QGroupBox *						groupBoxUserClimateTree = nullptr;
		Panelo::FileTreeSelector *		widgetFileSelector = nullptr;
		QGroupBox *						groupBoxNameCategory = nullptr;
		QLineEdit *						lineEditCountry = nullptr;
		QLineEdit *						lineEditCity = nullptr;
		QLineEdit *						lineEditFileName = nullptr;
		QComboBox *						comboBoxCategory[4] = { nullptr, nullptr, nullptr, nullptr };
		QPushButton *					pushButtonUpdate = nullptr;
	};
	const Ui & ui() const { return m_ui; }

signals:
	/*! The chosen file's name without directory; empty when none is chosen or it cannot be read. */
	void fileSelected(QString file);

public slots:
	void climateFileChanged();
	void updateUI();
	void currentIndexChanged(int index);

private slots:
	void on_pushButtonUpdate_clicked();

private:
	/*! The non-empty current texts of the category boxes, in box order. */
	QStringList categories() const;

	Ui					m_ui;
	ClimateGuiSettings	m_settings;
};

} // namespace WTXGUI

#endif // WTXGUI_AddClimateFileWidgetH
