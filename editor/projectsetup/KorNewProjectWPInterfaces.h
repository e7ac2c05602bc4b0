#ifndef KorNewProjectWPInterfacesH
#define KorNewProjectWPInterfacesH

#include <QWizardPage>

namespace KORVINA {
	class Project;
}

namespace Ui {
	class KorNewProjectWPInterfaces;
}

/*! Page "Setup predefined interfaces" of the new-project wizard: an "Inside" and an "Outside"
	interface with standard climates. For the 1D geometries they are assigned to the two sides of
	the construction; when the right (or bottom) side faces outside, the construction is mirrored
	so that the first layer lies outside. Publishes the field "leftIsOutside".
*/
class KorNewProjectWPInterfaces : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPInterfaces(QWidget * parent = nullptr);
	~KorNewProjectWPInterfaces() override;

	void initializePage() override;
	/*! Checks the two angles unless the generation is skipped. */
	bool validatePage() override;

	/*! Import pre-fill: the side check box opens with this state whenever it is enabled. */
	void setLeftIsOutsidePreset(bool leftIsOutside);

	/*! Appends the two interfaces and, for the 1D geometries, the side assignments; mirrors the
		grid and the (material) assignments first when the first layer lies on the right or at
		the bottom. Throws ZEK::Exception when an interface model cannot be created. */
	void createInterfaces(KORVINA::Project & project) const;

private slots:
	void on_checkBoxSkip_toggled(bool checked);
	void on_radioButtonOutsideFull_toggled(bool checked);
	void on_checkBoxLeftSideOutside_toggled(bool checked);

private:
	int geometryType() const;

	Ui::KorNewProjectWPInterfaces *	m_ui;
	/*! True when the import pre-fill gave a value for the side check box. */
	bool							m_leftIsOutsidePresetSet = false;
	bool							m_leftIsOutsidePreset = true;
};

#endif // KorNewProjectWPInterfacesH
