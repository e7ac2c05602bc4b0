#ifndef KorReportFrameConstructionTablesH
#define KorReportFrameConstructionTablesH

#include <QCoreApplication>
#include <QString>

namespace KORVINA {
	class Interface;
}

namespace Panelo {
	class Table;
}

class KorReportBase;

/*! The sections that the 1D and the 2D construction frames share: the materials of the
	construction with their main parameters, and the location of the project. */
class KorReportFrameConstructionTables {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameConstructionTables)
public:
	/*! Position and type texts of an interface in the interface tables. */
	struct InterfaceTexts {
		QString	m_position;
		QString	m_type;
	};

	/*! Fills the materials table: one row per material of the construction (by name, byte order),
		with colour, conductivity, density, vapour diffusion resistance, water uptake coefficient and
		the moisture contents at 80 % and at effective saturation. Without emptyNameRows a material
		without a name gets no row. */
	static void fillMaterialsTable(Panelo::Table & table, KorReportBase * report, double width, bool emptyNameRows);

	/*! Fills the location table from the project's location climate data. */
	static void fillLocationTable(Panelo::Table & table, KorReportBase * report, double width);

	/*! Texts of an interface in the 1D interface table: the climate model's name as type. */
	static InterfaceTexts interfaceTexts1D(const KORVINA::Interface & iface);
	/*! Texts of an interface in the 2D interface table: the interface type as type. */
	static InterfaceTexts interfaceTexts2D(const KORVINA::Interface & iface);
};

#endif // KorReportFrameConstructionTablesH
