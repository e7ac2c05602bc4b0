#ifndef KorPreview3DDialogH
#define KorPreview3DDialogH

#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QDialog>
#include <QImage>

namespace KORVINA {
	class Project;
}

namespace Ui {
	class KorPreview3DDialog;
}

class QListWidget;
class QTableWidget;
class QTableWidgetItem;
class Kor3DSceneView;
class X3D_KorvinaGeometrie;

/*! The modal 3D preview of a construction: the OpenGL view with opacity sliders above it, the
	materials, interfaces and conditions with colour and visibility on the Geometry tab, the
	project's outputs on the Outputs tab (one of them drawn on top), and the picture exported as PNG
	or copied. Opacities and view options are stored in the settings.
*/
class KorPreview3DDialog : public QDialog {
	Q_OBJECT
public:
	/*! One row of a side-panel table. */
	struct LegendEntry {
		QColor	m_color;
		QString	m_name;
	};

	explicit KorPreview3DDialog(QWidget * parent);
	~KorPreview3DDialog() override;

	/*! Showing it makes the 3D view's window, whose GL set-up is guarded against a display that goes. */
	void setVisible(bool visible) override;

	/*! The project whose outputs can be shown (may be null: no output preview). */
	void setProject(const KORVINA::Project * project);
	/*! The converted geometry of the construction; builds the scene. */
	void setGeometry(const X3D_KorvinaGeometrie & geometry);

	Kor3DSceneView * sceneView() const { return m_view; }
	QWidget * sceneContainer() const { return m_container; }

	/*! The picture of the 3D view: grabbed from the screen, or else the frame buffer. */
	QImage captureImage() const;
	/*! Asks for a file name and writes the picture there as PNG. An old file is replaced only by
		the complete picture; when that fails it stays as it was and a message says so. */
	void exportPicture(const QImage & picture);

public slots:
	/*! Exports the picture of the view (captured before the file dialog opens, see exportPicture()). */
	void exportImage();
	void copyImage();
	void editOptions();

protected:
	bool eventFilter(QObject * watched, QEvent * event) override;
	void showEvent(QShowEvent * event) override;

private slots:
	void on_horizontalSliderMaterialOpacity_valueChanged(int value);
	void on_horizontalSliderInterfaceOpacity_valueChanged(int value);
	void on_horizontalSliderInitialConditionOpacity_valueChanged(int value);
	void on_horizontalSliderFieldConditionOpacity_valueChanged(int value);
	void on_horizontalSliderContactConditionOpacity_valueChanged(int value);
	void on_tableWidgetLegend_itemChanged(QTableWidgetItem * item);
	void on_tableWidgetInterfaces_itemChanged(QTableWidgetItem * item);
	void on_tableWidgetInitialConditions_itemChanged(QTableWidgetItem * item);
	void on_tableWidgetFieldConditions_itemChanged(QTableWidgetItem * item);
	void on_tableWidgetContactConditions_itemChanged(QTableWidgetItem * item);
	void on_pushButtonResetView_clicked();
	void on_listWidgetOutputElements_itemSelectionChanged();
	void on_listWidgetOutputSides_itemSelectionChanged();
	void on_listWidgetOutputCoordinates_itemSelectionChanged();
	void on_tabWidgetSidePanel_currentChanged(int index);

private:
	/*! True for a widget of this dialog's own window that is no text input: only there do the
		movement keys go to the 3D view. */
	bool isMovementKeyTarget(const QObject * watched) const;
	void updateOpacityLabels();
	void fillDefinitionTables();
	void fillDefinitionTable(QTableWidget * table, const std::vector<LegendEntry> & entries, bool checked);
	/*! The name of a checked or unchecked row, or false when the change is no visibility change. */
	bool checkedName(QTableWidgetItem * item, std::string & name, bool & visible) const;

	void fillOutputLists();
	void updateOutputPreview();
	void showOutputDetails(const QString & name, int kind);
	void clearOutputSelection();
	void keepSingleOutputSelection(QListWidget * changed);
	std::vector<QListWidget *> outputLists() const;

	Ui::KorPreview3DDialog *				m_ui;
	Kor3DSceneView *						m_view = nullptr;
	QWidget *								m_container = nullptr;
	const KORVINA::Project *				m_project = nullptr;
	std::unique_ptr<X3D_KorvinaGeometrie>	m_geometry;
	/*! Set while the side-panel tables are filled. */
	bool									m_fillingTables = false;
	/*! Set while a key event is forwarded to the 3D view. */
	bool									m_forwardingKey = false;
	/*! Set while the output lists are cleared. */
	bool									m_clearingOutputSelection = false;
};

#endif // KorPreview3DDialogH
