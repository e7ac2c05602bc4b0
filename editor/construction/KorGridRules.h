#ifndef KorGridRulesH
#define KorGridRulesH

#include <vector>

#include <QString>

namespace KORVINA {
	class Assignment;
	class Disc;
	class Project;
}

/*! The rules the solver applies to a geometry, for every road of the editor that changes one
	(the rotation switch, insert, remove, merge, grid generation, the cell-size fields, the
	assignment table, the 2D input): the smallest cell width, coordinate outputs inside the
	construction, no interface on the rotation axis and none on an inner side. Each rule returns
	the reason as the solver words it, or an empty text. */
namespace KorGridRules {

/*! The reason a cell width (in m) cannot be used: not finite, or below the smallest width
	(1 um) or above the largest. */
QString widthProblem(double width);

/*! The first width problem of the disc's x, y and z steps (a single z width of 0 marks the
	rotation symmetric geometry), named with its direction and index. */
QString stepsProblem(const KORVINA::Disc & disc);

/*! For a coordinate output: the reason its point lies outside the disc's construction (the
	solver's text); empty for other assignments. */
QString coordinateProblem(const KORVINA::Assignment & a, const KORVINA::Disc & disc);

/*! For an interface assignment: the reason the solver refuses or ignores it, that is on the
	rotation axis of a rotation symmetric disc, or on a side that is not a surface of the
	construction all along (between two materials, or between voids). Needs the project's
	materials and assignments for the sides; empty for other assignments. */
QString interfaceProblem(const KORVINA::Assignment & a, const KORVINA::Project & project);

/*! Moves the z of every coordinate output onto the plane of a rotation symmetric disc (0),
	or, in a regular disc, into its depth when it lies beyond. Returns the number moved. */
unsigned int moveCoordinatesIntoDepth(std::vector<KORVINA::Assignment> & assignments, const KORVINA::Disc & disc);

} // namespace KorGridRules

#endif // KorGridRulesH
