#ifndef KorMaterialEditWidgetH
#define KorMaterialEditWidgetH

#include <string>
#include <vector>

#include <QWidget>

#include <PORA/Material.h>
#include <PORA/MaterialCheckEntry.h>

#include "KorMaterialChartTableWidget.h"

class KorSettings;
class KorMaterialEditWidgetForm;
class QComboBox;
class QTableWidgetItem;

/*! Shows and edits one material: name, category, capability marks, base parameters with the check
	button and flags above the splitter; below it the identification pages and one page per function
	section with its function-table editor. The material is held by value; the dialog saves it.
*/
class KorMaterialEditWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorMaterialEditWidget(QWidget * parent);
	~KorMaterialEditWidget() override;

	/*! Loads a copy of the material: derives missing base parameters, fills every control, updates
		the check status and shows the first page. */
	void setMaterial(const PORA::Material & material);
	/*! The edited material (prepared for checks and charts, with derived base parameters). */
	const PORA::Material & material() const { return m_material; }
	/*! Copies the identification controls into the material. */
	bool updateMaterial();
	/*! The material as loaded, with the identification, each base parameter and each function
		group that the user changed taken from the edited material: what is written to the file.
		Call updateMaterial() first. */
	PORA::Material materialToSave() const;
	/*! True when the user changed anything since the material was loaded (after updateMaterial()). */
	bool isModified() const;

	/*! Makes every control unresponsive or read-only (or editable again). */
	void setReadOnly(bool readOnly);
	/*! Stores language and settings, sets the languages of the multi-language fields, the comment
		pages and the date format. */
	void setLanguage(const std::string & langId, KorSettings * settings);

	/*! Check status 0 valid, 1 warnings, 2 potential errors, 3 errors; colours the check button,
		shows the report when asked and redraws the capability marks. */
	int updateCheckStatus(bool showReport);
	/*! The check status of the findings: the first error ends the visit with 3, a potential error
		gives 2, a warning 1 unless a potential error came before. */
	static int checkStatus(const std::vector<PORA::MaterialCheckEntry> & results);

	/*! Rebuilds the base-parameter table from the material. */
	void updateBasicPropertiesTable();
	/*! Value of the base parameter in its base unit; -1 when it is not set or the group is unknown. */
	double parameterValue(int group, int index) const;
	/*! Derives base parameters that are not set from the functions; 2 when one was derived, else 0. */
	int fillMissingBaseParameters();
	/*! Changes (or, for a value below -9998, clears) a base parameter of group 0 storage, 1 transport,
		2 mechanical, with the linked changes and function scalings; false when refused. */
	bool changeBaseParameter(int group, int index, double value, bool ask);
	/*! True when the base parameter may be edited with the current flags. */
	bool isParameterEditable(int group, int index) const;

	/*! Request of changeBaseParameter() to clear the parameter. */
	static constexpr double CLEAR_PARAMETER = -9999;

public slots:
	void on_pushButtonCheck_clicked();
	void onCheckBoxFlags_clicked();
	void onModelCreated(KorMaterialChartTableWidget::MaterialFunctionType function);
	void onModelRemoved(KorMaterialChartTableWidget::MaterialFunctionType function);

	void on_lineEditMaterialImage_textChanged(const QString &);
	void on_checkBoxShowAllBasicParameter_toggled(bool);
	void on_tableWidgetBasicProperties_itemChanged(QTableWidgetItem * item);

	void on_comboBoxThermalTransportType_currentIndexChanged(int index);
	void on_comboBoxMoistureStorageType_currentIndexChanged(int index);
	void on_comboBoxVaporTransportType_currentIndexChanged(int index);
	void on_comboBoxLiquidTransportType_currentIndexChanged(int index);
	void on_comboBoxAirTransportType_currentIndexChanged(int index);
	void on_comboBoxIceCalculationType_currentIndexChanged(int index);
	void on_radioButtonThermalStorageNoModel_toggled(bool checked);

private:
	// loading and storing of the controls
	void updateFromMaterial();
	void updateDescriptions();
	void updateExtendedIdentification();
	bool storeNameCategoryFlags();
	bool storeDescriptions();
	bool storeExtendedIdentification();
	void updateImagePreview();
	void updateCapabilityPixmap();
	/*! Takes every piece of the edited material that differs from its state right after loading
		into target; true when there was one. */
	bool takeEdits(PORA::Material & target) const;
	/*! The flag word of the nine flag boxes. */
	unsigned int flagsFromCheckBoxes() const;

	// base-parameter table
	void setBasicPropertiesRow(int group, int index, int row, bool editable);
	bool mayBeCleared(int group, int index) const;
	ZEK::Parameter * parameter(int group, int index);
	const ZEK::Parameter * parameter(int group, int index) const;
	/*! THETA_POR: refused below THETA_EFF (when asked), offers to scale lgKv and Kg. */
	bool changePorosity(double value, bool ask);
	/*! THETA_EFF: raises THETA_POR, offers to scale the storage, liquid and lambda functions. */
	bool changeEffectiveSaturation(double value, bool ask);
	/*! Aw / sqrt(Kleff) and Aw / sqrt(Dleff) from the parameters, -1 where one is missing. */
	void updateAwRatios();
	/*! Scales the moisture storage and dependent functions to a new THETA_EFF (on the material
		given); throws when a scaling fails. */
	void scaleToThetaEff(PORA::Material & material, double thetaEff, bool & storageScaled,
		bool & liquidScaled, bool & lambdaScaled) const;

	// section pages
	void fillFunctionTypeSelectors();
	void selectThermalTransportModel();
	void selectMoistureStorageModel();
	void selectAirTransportModel();
	void selectIceModel();
	/*! Selects the entry of the type (with signals, so that the page's slot shows it); a type
		without entry changes nothing. */
	void applySelection(QComboBox * selector, KorMaterialChartTableWidget * editor,
		KorMaterialChartTableWidget::MaterialFunctionType type);
	/*! Shows the type of the entry in the editor; a refused type puts the selector back on the
		editor's type. */
	void onSelectorChanged(QComboBox * selector, KorMaterialChartTableWidget * editor, int index);

	PORA::Material				m_material;
	/*! The material as handed to setMaterial(). */
	PORA::Material				m_loaded;
	/*! The edited material right after loading, before any change of the user. */
	PORA::Material				m_baseline;
	std::string					m_langId = "en";
	const std::string			m_thirdLangId = "it";
	double						m_awKleffRatio = -1;
	double						m_awDleffRatio = -1;
	KorSettings *				m_settings = nullptr;
	bool						m_readOnly = false;
	KorMaterialEditWidgetForm *	m_ui;

	friend class BasicPropertiesTableItemDelegate;
};

#endif // KorMaterialEditWidgetH
