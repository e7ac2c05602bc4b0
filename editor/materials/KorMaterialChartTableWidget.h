#ifndef KorMaterialChartTableWidgetH
#define KorMaterialChartTableWidgetH

#include <QWidget>

namespace PORA {
	class Material;
}

/*! Edits one function of one section of a material as a value table beside its chart. */
class KorMaterialChartTableWidget : public QWidget {
	Q_OBJECT
public:
	/*! The functions the editor shows, one at a time. */
	enum MaterialFunctionType {
		KgThetal,
		KgThetalLinear,
		LambdaThetalLinear,
		LambdaThetal,
		LambdaT,
		SdPlusRH,
		SdMinusRH,
		ThetalPc,
		MrcGauss,
		MrcVanGenuchten,
		ThetalRH,
		MwuTInternal,
		MwuTSpline,
		KlThetal,
		DlThetal,
		KvThetal,
		MewRH,
		KvThetalStandard,
		UT,
		NoModel,
		InvalidType
	};
	Q_ENUM(MaterialFunctionType)

	explicit KorMaterialChartTableWidget(QWidget * parent);
	~KorMaterialChartTableWidget() override;

	/*! Shows the function of that type of the material (not owned); false for InvalidType. */
	bool setFunction(PORA::Material * material, MaterialFunctionType type);
	/*! Makes every table and button read-only (or editable again) and refreshes. */
	void setReadOnly(bool readOnly);
	/*! Writes the table data into the material; with clearOthers the section's other functions
		are cleared first. */
	bool applyToMaterial(PORA::Material * material, bool clearOthers);
	/*! Reads the shown function anew from the material. */
	void updateContent();

	/*! The function type shown. */
	MaterialFunctionType functionType() const { return m_functionType; }

signals:
	void dataChanged(KorMaterialChartTableWidget::MaterialFunctionType function);
	void modelCreated(KorMaterialChartTableWidget::MaterialFunctionType function);
	void modelRemoved(KorMaterialChartTableWidget::MaterialFunctionType function);

private:
	PORA::Material *		m_material = nullptr;
	MaterialFunctionType	m_functionType = InvalidType;
	bool					m_readOnly = false;
};

#endif // KorMaterialChartTableWidgetH
