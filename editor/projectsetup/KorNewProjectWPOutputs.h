#ifndef KorNewProjectWPOutputsH
#define KorNewProjectWPOutputsH

#include <string>

#include <QWizardPage>

namespace KORVINA {
	class Project;
}

namespace Ui {
	class KorNewProjectWPOutputs;
}

/*! Page "Setup predefined outputs" of the new-project wizard: profile outputs over the whole
	construction, surface outputs at both sides of a 1D construction and the steps of the two
	output grids. Reads the fields "geometryType", "thermalCalculation", "leftIsOutside" and
	"skipInterfaces".
*/
class KorNewProjectWPOutputs : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPOutputs(QWidget * parent = nullptr);
	~KorNewProjectWPOutputs() override;

	/*! Enables the surface outputs for the 1D types with generated interfaces; the four moisture
		outputs follow the calculation type (checked and enabled unless the simulation is pure
		thermal). */
	void initializePage() override;
	/*! True when both grid steps are valid (also while skipping). */
	bool isComplete() const override;

	/*! Appends the two output grids, the chosen outputs and one assignment per output; runs on
		the final grid, after the interfaces. Surface outputs are made only for the sides that
		carry an interface. Throws ZEK::Exception for a quantity the quantity list does not know. */
	void storeOutputs(KORVINA::Project & project) const;

	/*! Appends an output of the quantity on the grid (space type Single, time type None, the
		quantity's default unit) and its assignment to the whole grid. Throws ZEK::Exception for
		an unknown quantity; nothing is appended then. */
	static void createFieldOutput(KORVINA::Project & project, const std::string & name,
		const std::string & quantity, const std::string & gridName);

private slots:
	void on_checkBoxSkip_toggled(bool checked);
	void onLineEditEdited(const QString &);

private:
	/*! The surface outputs are offered for the 1D types when interfaces are generated. */
	void updateSurfaceOutputs();

	Ui::KorNewProjectWPOutputs *	m_ui;
};

#endif // KorNewProjectWPOutputsH
