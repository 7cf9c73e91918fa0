// The course's 65 animations: titles, backgrounds and image steps.
//
// Course content, meant to be edited. Each topic lays out the parts of its
// machine on the stage once (where each part starts, the places it walks
// through in small even steps along the circuit's horizontal and vertical
// lines, and how many pictures show it); each animation is a list of phases
// over those places, and each phase ends on a hold that shows the state
// reached. A combined animation ([52a]) plays the phases of its
// sub-animations ([52.1a] to [52.4a]), turning parts in place for fewer
// frames where it must be shorter. The title animation, the short break and
// the gear pump [33a] are written out step by step. The rules the content is
// held to live in catalogue/animation_rules.h; the assertion at the end of
// this file stops the build on anything that breaks them.
// Titles are Windows Latin-1 ("\xF3" is "ó").
#include "catalogue/animation_building.h"
#include "catalogue/animation_rules.h"
#include "catalogue/animation_table.h"
#include "catalogue/file_names.h"
#include "catalogue/topic_number.h"

namespace zq {
namespace {

// Background texts. The animation set-up writes into them (third character
// "D" becomes "E"), so they are the catalogue's only writable texts; animations
// with the same background share one text.
constinit char bg_titel[] = "Q3DTITEL.CMP";
constinit char bg_break[] = "BREAK.CMP";
constinit char bg_028[] = "Q3D028.CMP";
constinit char bg_077[] = "Q3D077.CMP";
constinit char bg_005_8[] = "Q3D005_8.CMP";
constinit char bg_005_7[] = "Q3D005_7.CMP";
constinit char bg_005_6[] = "Q3D005_6.CMP";
constinit char bg_005_5[] = "Q3D005_5.CMP";
constinit char bg_005_4[] = "Q3D005_4.CMP";
constinit char bg_005_3[] = "Q3D005_3.CMP";
constinit char bg_005_2[] = "Q3D005_2.CMP";
constinit char bg_005[] = "Q3D005.CMP";
constinit char bg_029[] = "Q3D029.CMP";
constinit char bg_033[] = "Q3D033.CMP";
constinit char bg_052_4[] = "Q3D052_4.CMP";
constinit char bg_052_3[] = "Q3D052_3.CMP";
constinit char bg_052_2[] = "Q3D052_2.CMP";
constinit char bg_052[] = "Q3D052.CMP";
constinit char bg_053_2[] = "Q3D053_2.CMP";
constinit char bg_053[] = "Q3D053.CMP";
constinit char bg_053_3[] = "Q3D053_3.CMP";
constinit char bg_062_7[] = "Q3D062_7.CMP";
constinit char bg_062_6[] = "Q3D062_6.CMP";
constinit char bg_062_5[] = "Q3D062_5.CMP";
constinit char bg_062_4[] = "Q3D062_4.CMP";
constinit char bg_062_3[] = "Q3D062_3.CMP";
constinit char bg_062_2[] = "Q3D062_2.CMP";
constinit char bg_062[] = "Q3D062.CMP";
constinit char bg_066_2[] = "Q3D066_2.CMP";
constinit char bg_066[] = "Q3D066.CMP";
constinit char bg_070_2[] = "Q3D070_2.CMP";
constinit char bg_070[] = "Q3D070.CMP";
constinit char bg_077_5[] = "Q3D077_5.CMP";
constinit char bg_077_4[] = "Q3D077_4.CMP";
constinit char bg_077_3[] = "Q3D077_3.CMP";
constinit char bg_077_2[] = "Q3D077_2.CMP";
constinit char bg_085_2[] = "Q3D085_2.CMP";
constinit char bg_085[] = "Q3D085.CMP";
constinit char bg_087_5[] = "Q3D087_5.CMP";
constinit char bg_087_4[] = "Q3D087_4.CMP";
constinit char bg_087_3[] = "Q3D087_3.CMP";
constinit char bg_087_2[] = "Q3D087_2.CMP";
constinit char bg_087[] = "Q3D087.CMP";
constinit char bg_096_5[] = "Q3D096_5.CMP";
constinit char bg_096_4[] = "Q3D096_4.CMP";
constinit char bg_096_2[] = "Q3D096_2.CMP";
constinit char bg_096_3[] = "Q3D096_3.CMP";
constinit char bg_096[] = "Q3D096.CMP";
constinit char bg_101[] = "Q3D101.CMP";
constinit char bg_101_2[] = "Q3D101_2.CMP";
constinit char bg_103_3[] = "Q3D103_3.CMP";
constinit char bg_103_2[] = "Q3D103_2.CMP";
constinit char bg_103[] = "Q3D103.CMP";

// clang-format off
constexpr char* const writable_backgrounds[] = {
    bg_titel, bg_break, bg_028, bg_077, bg_005_8, bg_005_7, bg_005_6, bg_005_5, bg_005_4,
    bg_005_3, bg_005_2, bg_005, bg_029, bg_033, bg_052_4, bg_052_3, bg_052_2, bg_052, bg_053_2,
    bg_053, bg_053_3, bg_062_7, bg_062_6, bg_062_5, bg_062_4, bg_062_3, bg_062_2, bg_062,
    bg_066_2, bg_066, bg_070_2, bg_070, bg_077_5, bg_077_4, bg_077_3, bg_077_2, bg_085_2,
    bg_085, bg_087_5, bg_087_4, bg_087_3, bg_087_2, bg_087, bg_096_5, bg_096_4, bg_096_2,
    bg_096_3, bg_096, bg_101, bg_101_2, bg_103_3, bg_103_2, bg_103,
};
// clang-format on

// Pictures of the title animation and of the short break.
constexpr char tit01[] = "Q3DTIT01.CMP";
constexpr char tit02[] = "Q3DTIT02.CMP";
constexpr char tit03[] = "Q3DTIT03.CMP";
constexpr char tit04[] = "Q3DTIT04.CMP";
constexpr char pause01[] = "PAUSE01.CMP";
constexpr char pause02[] = "PAUSE02.CMP";
constexpr char pause03[] = "PAUSE03.CMP";
constexpr char pause04[] = "PAUSE04.CMP";
constexpr char pause05[] = "PAUSE05.CMP";
constexpr char pause06[] = "PAUSE06.CMP";

// Picture names by topic: pictures_028[1] is "Q3D02801.CMP".
constexpr PictureNames pictures_005 = picture_names(5);
constexpr PictureNames pictures_028 = picture_names(28);
constexpr PictureNames pictures_029 = picture_names(29);
constexpr PictureNames pictures_033 = picture_names(33);
constexpr PictureNames pictures_052 = picture_names(52);
constexpr PictureNames pictures_053 = picture_names(53);
constexpr PictureNames pictures_062 = picture_names(62);
constexpr PictureNames pictures_066 = picture_names(66);
constexpr PictureNames pictures_070 = picture_names(70);
constexpr PictureNames pictures_077 = picture_names(77);
constexpr PictureNames pictures_085 = picture_names(85);
constexpr PictureNames pictures_087 = picture_names(87);
constexpr PictureNames pictures_096 = picture_names(96);
constexpr PictureNames pictures_101 = picture_names(101);
constexpr PictureNames pictures_103 = picture_names(103);

// Position 0, the title animation: the course logo settles with a flicker.
constexpr AnimStep title_animation[] = {
    background(bg_titel, 6),
    image(tit04, 277, 336, 0),
    image(tit01, 277, 339, 1),
    image(tit03, 276, 335, 1),
    image(tit02, 277, 336, 3),
    image(tit04, 277, 336, 9),
    image(tit02, 277, 336, 0),
    image(tit03, 276, 335, 3),
    image(tit04, 277, 336, 12),
    loop(1),
    end_step(),
};

// Position 1, [118a], the short break: a small figure stretching, over and over.
constexpr AnimStep anim_118a[] = {
    background(bg_break),
    image(pause01, 267, 50, 0),
    image(pause02, 271, 47, 0),
    image(pause03, 270, 47, 0),
    image(pause04, 274, 50, 0),
    image(pause05, 271, 50, 0),
    image(pause06, 277, 46, 0),
    loop(99),
    end_step(),
};

// Position 14, [33a], the internal gear pump: five pictures of the gear set
// turning in place.
constexpr AnimStep anim_33a[] = {
    background(bg_033),
    image(pictures_033, 1, 224, 148, 0),
    image(pictures_033, 2, 224, 148, 0),
    image(pictures_033, 3, 224, 148, 0),
    image(pictures_033, 4, 224, 148, 0),
    image(pictures_033, 5, 223, 148, 0),
    loop(19),
    end_step(),
};

// The topics' stages and phases are laid out by hand, one part or phase per
// line where it helps reading. Every part of a machine states where it
// starts and how many pictures show it; the comments give its places and
// say what it is. A moving part shows its one picture (or a short cycle of
// two or three) at every place along its path; a part that changes in place
// has a picture for each of its places and is either one-way (it changes
// once and stays) or cycling (it really turns).
// clang-format off
// [28a] Laminar and turbulent flow: a straight front runs along the upper
// pipe; in the lower pipe the flow is faster, turns turbulent, and its front
// runs ahead with eddies swirling behind it.
constexpr Stage stage_028 = stage(pictures_028, {
    part(253, 195, walk(13, 5, 0)),                // 1-13 laminar front along the upper pipe
    part(253, 235, walk(8, 10, 0), 2),             // 14-21 turbulent front along the lower pipe, twice as fast
    in_place(303, 235, 5, Change::cycling),        // 22-26 eddies behind the turbulent front
});
constexpr auto anim_28a = sequence<34>(bg_028, stage_028, {
    run(1, 13, 0, 15),
    run(14, 21, 0, 15),
    turn(22, 26, 10, 0, 15),
}, 4);

// [29] Cavitation: the flow speeds up into the narrow passage (the same
// flow through a smaller section), vapour bubbles form there where the
// pressure is lowest and collapse where the pipe widens again.
constexpr Stage stage_029 = stage(pictures_029, {
    part(150, 260, walk(12, 5, 0)),                // 1-12 flow front in the wide pipe
    part(210, 260, walk(4, 10, 0)),                // 13-16 the front in the narrow passage, twice as fast
    part(210, 260, walk(6, 10, 0), 2),             // 17-22 vapour bubbles forming in the passage, carried along
    in_place(270, 260, 6, Change::cycling),        // 23-28 bubbles collapsing where the pipe widens
});
constexpr auto anim_29a = sequence<37>(bg_029, stage_029, {
    run(1, 12, 1, 15),
    run(13, 16, 1, 15),
    run(17, 22, 1, 15),
    turn(23, 28, 12, 0, 30),
}, 2);

// [5] Components working together, one part of the circuit at a time: the
// pump draws oil from the tank, the pressure line feeds the directional
// valve, the oil drives the cylinder, and the oil the piston pushes out
// leaves the cylinder's rod-end port for the tank, the rod back home. [5a]
// plays all eight parts.
constexpr Stage stage_005 = stage(pictures_005, {
    part(230, 350, walk(14, 0, -6)),               // 1-14 suction: oil rises from the tank
    in_place(230, 260, 3, Change::cycling),        // 15-17 the pump turning
    part(218, 260, walk(4, -8, 0)),                // 18-21 pressure line to the valve
    part(180, 260, walk(3, -4, 0)),                // 22-24 valve spool shifting
    part(166, 272, walk(13, 0, 6)),                // 25-37 oil flowing down to the cylinder's cap end
    part(172, 350, {walk(3, 3, 0),                 // 38-40 piston starting to move
                    walk(4, 6, 0)}),               // 41-44 piston rod running out
    part(210, 344, walk(2, 10, 0)),                // 45-46 return oil from the rod-end port into the tank
});
constexpr Phase suction_5_1 = run(1, 14, 1, 15);
constexpr Phase pump_5_2 = turn(15, 17, 3, 1, 16);
constexpr Phase pressure_line_5_3 = run(18, 21, 1, 15);
constexpr Phase valve_5_4 = run(22, 24, 2, 18);
constexpr Phase to_cylinder_5_5 = run(25, 37, 0, 15);
constexpr Phase piston_5_6 = run(38, 40, 2, 16);
constexpr Phase rod_5_7 = run(41, 44, 1, 20);
// The return oil reaches the tank and the rod is back home before the last
// hold, so the repeat does not snap it back.
constexpr Phase return_5_8 = together({run(45, 46, 1, 26), run(38, 38, 1, 26)});
constexpr auto anim_5_8a = sequence<6>(bg_005_8, stage_005, {return_5_8}, 0);
constexpr auto anim_5_7a = sequence<7>(bg_005_7, stage_005, {rod_5_7}, 0);
constexpr auto anim_5_6a = sequence<6>(bg_005_6, stage_005, {piston_5_6}, 0);
constexpr auto anim_5_5a = sequence<16>(bg_005_5, stage_005, {to_cylinder_5_5}, 0);
constexpr auto anim_5_4a = sequence<6>(bg_005_4, stage_005, {valve_5_4}, 0);
constexpr auto anim_5_3a = sequence<7>(bg_005_3, stage_005, {pressure_line_5_3}, 0);
constexpr auto anim_5_2a = sequence<6>(bg_005_2, stage_005, {pump_5_2}, 0);
constexpr auto anim_5_1a = sequence<17>(bg_005, stage_005, {suction_5_1}, 0);
constexpr auto anim_5a = sequence<50>(bg_005, stage_005, {
    suction_5_1, pump_5_2, pressure_line_5_3, valve_5_4,
    to_cylinder_5_5, piston_5_6, rod_5_7, return_5_8,
}, 1);

// [52] 4/3-way valve with closed centre: the pump running against the
// closed centre, the spool shifted to the left, back to the centre where it
// holds with every port blocked, then shifted to the right.
constexpr Stage stage_052 = stage(pictures_052, {
    in_place(120, 300, 4, Change::cycling),        // 1-4 the pump turning
    part(126, 292, {walk(4, 0, -8),                // 5-8 pressure line up from the pump
                    walk(7, 12, 0)}),              // 9-15 and along to the valve
    part(236, 250, walk(5, -4, 0)),                // 16-20 spool shifting to the left of the centre
    part(216, 240, walk(5, 0, -6)),                // 21-25 oil to port A
    part(224, 250, {walk(4, 4, 0),                 // 26-29 spool sliding back
                    spot(7)}),                     // 30-36 the spool in the centre, ports blocked
    part(242, 250, walk(10, 2, 0)),                // 37-46 spool shifting to the right
    part(300, 244, walk(10, 0, -6)),               // 47-56 oil to port B
});
constexpr Phase pump_52_1 = turn(1, 4, 8, 0, 15);
constexpr Phase pressure_52_1 = run(5, 15, 1, 16);
constexpr Phase spool_left_52_2 = run(16, 20, 1, 15);
constexpr Phase port_a_52_2 = run(21, 25, 1, 18);
constexpr Phase centre_52_3 = run(26, 36, 1, 20);
constexpr Phase spool_right_52_4 = run(37, 46, 0, 15);
constexpr Phase port_b_52_4 = run(47, 56, 1, 22);
constexpr auto anim_52_4a = sequence<23>(bg_052_4, stage_052, {spool_right_52_4, port_b_52_4}, 0);
constexpr auto anim_52_3a = sequence<14>(bg_052_3, stage_052, {centre_52_3}, 0);
constexpr auto anim_52_2a = sequence<13>(bg_052_2, stage_052, {spool_left_52_2, port_a_52_2}, 0);
constexpr auto anim_52_1a = sequence<22>(bg_052, stage_052, {pump_52_1, pressure_52_1}, 0);
constexpr auto anim_52a = sequence<62>(bg_052, stage_052, {
    turn(1, 4, 7, 0, 15), pressure_52_1,
    spool_left_52_2, port_a_52_2,
    centre_52_3,
    spool_right_52_4, port_b_52_4,
}, 0);

// [53] 4/2-way spool valve: oil from P to A and from B down to the tank;
// then the actuator pushes, the spool shifts against its return spring, and
// the oil flows from P to B and from A down to the tank.
constexpr Stage stage_053 = stage(pictures_053, {
    part(150, 200, walk(14, 6, 0)),                // 1-14 oil from P to A
    in_place(240, 188, 4, Change::one_way),        // 15-18 the actuator pushing the spool over
    part(234, 230, walk(12, 0, 6)),                // 19-30 oil from B down to the tank
    part(150, 180, walk(14, 6, 0)),                // 31-44 spool shifted: oil from P to B
    in_place(270, 188, 4, Change::one_way),        // 45-48 the return spring compressed, then held
    part(222, 254, walk(8, 0, 6)),                 // 49-56 oil from A down to the tank
});
constexpr Phase p_to_a_53_1 = run(1, 14, 0, 15);
constexpr Phase return_b_53_1 = run(19, 30, 1, 16);
constexpr Phase p_to_b_53_2 = run(31, 44, 0, 15);
constexpr Phase return_a_53_2 = run(49, 56, 1, 20);
// The old state plays out whole (P to A, B to the tank) before the actuator
// pushes; the spool then shifts against its spring into the new state.
constexpr auto anim_53_2a = sequence<55>(bg_053_2, stage_053, {
    turn(45, 48, 30, 0, 15), p_to_b_53_2, return_a_53_2,
}, 0);
constexpr auto anim_53_1a = sequence<59>(bg_053, stage_053, {
    p_to_a_53_1, return_b_53_1, turn(15, 18, 30, 0, 15),
}, 0);
constexpr auto anim_53a = sequence<68>(bg_053_3, stage_053, {
    p_to_a_53_1, return_b_53_1, turn(15, 18, 8, 0, 15),
    turn(45, 48, 9, 0, 15), p_to_b_53_2, return_a_53_2,
}, 0);

// [62] Pilot-operated pressure relief valve. The pilot valve's setting
// first: its adjusting screw turns and compresses its spring. Pressure rises
// under the main spool and the pilot poppet starts to chatter; the poppet
// lifts and pilot oil drains to the tank; that flow lets the main spool lift,
// and oil escapes to the tank. When the poppet reseats the pilot flow stops
// and the main spool closes with it, on the seat it lifted from.
constexpr Stage stage_062 = stage(pictures_062, {
    part(270, 250, walk(15, 6, 0)),                // 1-15 pressure rising along the inlet under the main spool
    in_place(420, 180, 6, Change::cycling),        // 16-21 the pilot poppet chattering on its seat
    part(360, 200, walk(3, 0, -4)),                // 22-24 main spool lifting
    part(372, 220, walk(16, 0, 10)),               // 25-40 oil escaping down to the tank
    in_place(372, 378, 3, Change::one_way),        // 41-43 the tank at the bottom edge, its level rising
    in_place(420, 120, 8, Change::cycling),        // 44-51 the pilot valve's adjusting screw turning
    part(420, 128, walk(10, 0, 5)),                // 52-61 its spring compressing
    part(420, 182, walk(5, 0, -2)),                // 62-66 its poppet lifting off the seat (and reseating)
    part(444, 180, {walk(4, 6, 0),                 // 67-70 pilot oil leaving the pilot valve
                    walk(8, 0, 12),                // 71-78 draining down the drain line
                    walk(9, -12, 0)}),             // 79-87 and along into the tank line
    part(360, 192, {walk(4, 0, 2),                 // 88-91 main spool closing
                    spot(11)}),                    // 92-102 back on its seat, the flow stopping
    in_place(270, 40, 3, Change::one_way),         // 103-105 pressure gauge settling
});
constexpr Phase inlet_62_1 = run(1, 15, 0, 15);
constexpr Phase pilot_62_1 = turn(16, 21, 6, 1, 18);
constexpr Phase spool_62_2 = run(22, 24, 2, 20);
constexpr Phase escape_62_3 = run(25, 40, 0, 15);
constexpr Phase tank_62_3 = turn(41, 43, 6, 1, 16);
constexpr Phase spring_62_4 = run(52, 61, 1, 22);
constexpr Phase relief_62_5 = run(62, 66, 1, 26);
constexpr Phase drain_62_6 = run(67, 87, 0, 15);
constexpr Phase closing_62_7 = together({run(66, 62, 1, 15), run(88, 102, 0, 15)});
constexpr Phase gauge_62_7 = turn(103, 105, 3, 1, 20);
constexpr auto anim_62_7a = sequence<26>(bg_062_7, stage_062, {closing_62_7, gauge_62_7}, 0);
constexpr auto anim_62_6a = sequence<24>(bg_062_6, stage_062, {drain_62_6}, 0);
constexpr auto anim_62_5a = sequence<8>(bg_062_5, stage_062, {relief_62_5}, 0);
constexpr auto anim_62_4a = sequence<29>(bg_062_4, stage_062, {turn(44, 51, 16, 0, 15), spring_62_4}, 0);
constexpr auto anim_62_3a = sequence<25>(bg_062_3, stage_062, {escape_62_3, tank_62_3}, 0);
constexpr auto anim_62_2a = sequence<6>(bg_062_2, stage_062, {spool_62_2}, 0);
constexpr auto anim_62_1a = sequence<24>(bg_062, stage_062, {inlet_62_1, pilot_62_1}, 0);
constexpr auto anim_62a = sequence<108>(bg_062, stage_062, {
    turn(44, 51, 3, 0, 15), spring_62_4,
    inlet_62_1, pilot_62_1,
    relief_62_5, drain_62_6,
    spool_62_2,
    escape_62_3, turn(41, 43, 3, 1, 16),
    closing_62_7, gauge_62_7,
}, 2);

// [66] Sequence valve: the first cylinder, standing at the left edge, runs
// out; once it is home the pressure in its supply line rises to the
// sequence valve, which opens, and the second cylinder follows; then both
// rods are drawn home.
constexpr Stage stage_066 = stage(pictures_066, {
    part(0, 240, walk(12, 0, -6)),                 // 1-12 first cylinder's rod running out
    part(20, 256, walk(6, 8, 0)),                  // 13-18 pressure rising along the supply line to the valve
    part(72, 250, walk(4, 0, -6)),                 // 19-22 sequence valve opening
    part(84, 200, walk(12, 6, 0)),                 // 23-34 second cylinder running out
});
constexpr Phase first_cylinder_66_1 = run(1, 12, 0, 15);
constexpr Phase supply_66_1 = run(13, 18, 1, 15);
constexpr Phase valve_66_2 = run(19, 22, 1, 15);
constexpr Phase second_cylinder_66_2 = run(23, 34, 0, 15);
// Both rods are back home before the last hold, so the repeat does not snap
// them back.
constexpr Phase rods_home_66_2 = together({run(23, 23, 0, 20), run(1, 1, 0, 20)});
constexpr auto anim_66_2a = sequence<21>(bg_066_2, stage_066, {valve_66_2, second_cylinder_66_2, rods_home_66_2}, 0);
constexpr auto anim_66_1a = sequence<21>(bg_066, stage_066, {first_cylinder_66_1, supply_66_1}, 0);
constexpr auto anim_66a = sequence<39>(bg_066, stage_066, {
    first_cylinder_66_1, supply_66_1, valve_66_2, second_cylinder_66_2, rods_home_66_2,
}, 2);

// [70] Two-way flow control valve: oil through the throttle while the
// adjusting knob turns, then the reduced, slower flow past the pressure
// compensator.
constexpr Stage stage_070 = stage(pictures_070, {
    part(200, 180, walk(12, 5, 0)),                // 1-12 oil through the throttle
    in_place(228, 150, 6, Change::cycling),        // 13-18 adjusting knob turning
    part(266, 180, walk(12, 3, 0)),                // 19-30 reduced flow beyond the valve
    in_place(250, 210, 4, Change::cycling),        // 31-34 compensator piston balancing
});
constexpr Phase throttle_70_1 = run(1, 12, 1, 15);
constexpr Phase knob_70_1 = turn(13, 18, 6, 2, 16);
constexpr Phase flow_70_2 = run(19, 30, 2, 15);
constexpr Phase compensator_70_2 = turn(31, 34, 8, 1, 22);
constexpr auto anim_70_2a = sequence<23>(bg_070_2, stage_070, {flow_70_2, compensator_70_2}, 0);
constexpr auto anim_70_1a = sequence<21>(bg_070, stage_070, {throttle_70_1, knob_70_1}, 0);
constexpr auto anim_70a = sequence<41>(bg_070, stage_070, {
    throttle_70_1, knob_70_1, flow_70_2, compensator_70_2,
}, 2);

// [77] Double-acting cylinder, its sub-animations in the order of events:
// the directional valve switches ([77.1a]); oil flows into the cap end while
// the gauge at the top of the circuit shows the pressure ([77.2a]); the rod
// runs out, pushing the oil out of the rod end as it goes, and brakes in its
// end cushion ([77.3a]); that oil flows back to the valve ([77.4a]) and on
// into the tank, and the rod returns ([77.5a]).
constexpr Stage stage_077 = stage(pictures_077, {
    in_place(130, 260, 3, Change::one_way),        // 1-3 solenoid pulling the spool
    part(150, 260, walk(13, 2, 0)),                // 4-16 valve spool switching
    part(176, 250, {walk(5, 0, -10),               // 17-21 oil rising from port A
                    walk(13, 8, 0)}),              // 22-34 and flowing along into the cap end
    in_place(250, 33, 6, Change::one_way),         // 35-40 pressure gauge at the top of the circuit
    part(300, 200, walk(13, 6, 0)),                // 41-53 piston rod running out (and back)
    in_place(378, 200, 3, Change::one_way),        // 54-56 the piston braking in its end cushion
    part(400, 220, walk(4, 0, 10)),                // 57-60 oil pushed out of the rod end
    part(400, 260, walk(18, -12, 0)),              // 61-78 that oil flowing back to the valve
    part(160, 276, walk(16, 0, 5)),                // 79-94 oil from the valve down to the tank
    in_place(160, 360, 4, Change::one_way),        // 95-98 tank level rising
});
constexpr Phase solenoid_77_1 = turn(1, 3, 6, 1, 15);
constexpr Phase switch_77_1 = run(4, 16, 0, 15);
constexpr Phase filling_77_2 = run(17, 34, 0, 15);
constexpr Phase gauge_77_2 = turn(35, 40, 25, 1, 16);
constexpr Phase rod_out_77_3 = together({run(41, 53, 1, 15), run(57, 60, 1, 15)});
constexpr Phase cushion_77_3 = turn(54, 56, 7, 1, 18);
constexpr Phase return_77_4 = run(61, 78, 0, 15);
constexpr Phase to_tank_77_5 = run(79, 94, 0, 15);
constexpr Phase tank_77_5 = turn(95, 98, 4, 1, 25);
constexpr Phase rod_back_77_5 = run(52, 41, 1, 20);
constexpr auto anim_77a = sequence<139>(bg_077, stage_077, {
    solenoid_77_1, switch_77_1,
    filling_77_2, gauge_77_2,
    rod_out_77_3, cushion_77_3,
    return_77_4,
    to_tank_77_5, tank_77_5, rod_back_77_5,
}, 1);
constexpr auto anim_77_5a = sequence<35>(bg_077_5, stage_077, {to_tank_77_5, tank_77_5, rod_back_77_5}, 0);
constexpr auto anim_77_4a = sequence<21>(bg_077_4, stage_077, {return_77_4}, 0);
constexpr auto anim_77_3a = sequence<27>(bg_077_3, stage_077, {rod_out_77_3, cushion_77_3}, 0);
constexpr auto anim_77_2a = sequence<46>(bg_077_2, stage_077, {filling_77_2, gauge_77_2}, 0);
constexpr auto anim_77_1a = sequence<22>(bg_077, stage_077, {solenoid_77_1, switch_77_1}, 0);

// [85] Hydraulic motor: pressure oil reaches the motor and it turns; then
// the flow is reversed, enters the other port, and the motor turns the other
// way.
constexpr Stage stage_085 = stage(pictures_085, {
    part(120, 300, {walk(5, 0, -8),                // 1-5 pressure oil up from the pump
                    walk(7, 10, 0)}),              // 6-12 and along to the motor's first port
    in_place(196, 252, 8, Change::cycling),        // 13-20 the motor shaft turning
    part(260, 200, {walk(6, 0, 8),                 // 21-26 oil reversed, down the other line
                    walk(9, -7, 0)}),              // 27-35 and along into the motor's second port
});
constexpr Phase supply_85_1 = run(1, 12, 0, 15);
constexpr Phase turning_85_1 = turn(13, 20, 24, 0, 20);
constexpr Phase reversed_85_2 = run(21, 35, 0, 15);
constexpr Phase turning_back_85_2 = turn(20, 13, 24, 0, 24);
constexpr auto anim_85_2a = sequence<42>(bg_085_2, stage_085, {reversed_85_2, turning_back_85_2}, 0);
constexpr auto anim_85_1a = sequence<39>(bg_085, stage_085, {supply_85_1, turning_85_1}, 0);
constexpr auto anim_85a = sequence<78>(bg_085, stage_085, {
    supply_85_1, turning_85_1, reversed_85_2, turning_back_85_2,
}, 1);

// [87] Controlling a single-acting cylinder: the rod runs out under pump
// pressure and slows against the load; the 3/2-way valve switches and the
// cylinder's pressure falls; the spring pushes the piston back along the same
// row to where it started, and the oil it pushes out flows back to the valve
// as it goes, then on into the tank. [87.5a] shows a whole stroke, out and
// back.
constexpr Stage stage_087 = stage(pictures_087, {
    part(150, 150, {walk(16, 8, 0),                // 1-16 rod running out
                    walk(13, 2, 0)}),              // 17-29 rod slowing against the load
    in_place(130, 264, 4, Change::one_way),        // 30-33 3/2-way valve switching
    in_place(200, 110, 5, Change::one_way),        // 34-38 the cylinder's pressure gauge falling
    part(140, 168, walk(9, 0, 12)),                // 39-47 oil pushed out of the cylinder back to the valve
    part(140, 276, walk(8, 0, 6)),                 // 48-55 oil through the valve to the tank
    in_place(140, 330, 3, Change::one_way),        // 56-58 tank level rising
    part(294, 150, walk(13, -12, 0)),              // 59-71 spring pushing the piston back
});
constexpr Phase rod_out_87_1 = run(1, 16, 0, 15);
constexpr Phase load_87_1 = run(17, 29, 3, 16);
constexpr Phase valve_87_2 = turn(30, 33, 4, 1, 15);
constexpr Phase pressure_87_2 = turn(34, 38, 15, 1, 18);
constexpr Phase to_tank_87_3 = together({run(48, 55, 1, 15), turn(56, 58, 7, 1, 18)});
constexpr Phase piston_back_87_4 = together({run(59, 71, 0, 20), run(39, 47, 0, 15)});
constexpr Phase stroke_out_87_5 = run(1, 18, 0, 15);
constexpr Phase stroke_back_87_5 = run(61, 71, 0, 24);
constexpr auto anim_87_5a = sequence<32>(bg_087_5, stage_087, {stroke_out_87_5, stroke_back_87_5}, 0);
constexpr auto anim_87_4a = sequence<25>(bg_087_4, stage_087, {piston_back_87_4}, 0);
constexpr auto anim_87_3a = sequence<18>(bg_087_3, stage_087, {to_tank_87_3}, 0);
constexpr auto anim_87_2a = sequence<22>(bg_087_2, stage_087, {valve_87_2, pressure_87_2}, 0);
constexpr auto anim_87_1a = sequence<32>(bg_087, stage_087, {rod_out_87_1, load_87_1}, 0);
constexpr auto anim_87a = sequence<117>(bg_087, stage_087, {
    rod_out_87_1, load_87_1,
    valve_87_2, pressure_87_2,
    piston_back_87_4,
    to_tank_87_3,
    stroke_out_87_5, stroke_back_87_5,
}, 1);

// [96] Circuit with accumulator: the pump motor turns while the pump charges
// the accumulator, its gas bladder compressing as the oil comes in; the
// pressure switch trips, then the check valve closes; the accumulator
// discharges to the consumer at the right edge, the bladder expanding as the
// oil leaves; the consumer turns, the oil returns to the tank, and the
// accumulator's gauge falls.
constexpr Stage stage_096 = stage(pictures_096, {
    in_place(380, 320, 6, Change::cycling),        // 1-6 pump motor turning
    part(420, 300, walk(10, 0, -8)),               // 7-16 pump charging the accumulator
    part(420, 216, walk(3, 0, -3)),                // 17-19 gas bladder compressing (and expanding)
    in_place(380, 230, 3, Change::one_way),        // 20-22 check valve closing
    part(440, 150, walk(5, 4, 0)),                 // 23-27 pressure switch tripping
    part(504, 160, walk(13, 6, 0)),                // 28-40 discharge to the consumer
    in_place(588, 150, 4, Change::cycling),        // 41-44 the consumer, a motor at the right edge, turning
    part(580, 176, {walk(5, 0, 12),                // 45-49 return oil down from the consumer
                    walk(9, -12, 0)}),             // 50-58 and along to the tank
    in_place(470, 110, 6, Change::one_way),        // 59-64 the accumulator's gauge needle falling
});
constexpr Phase charging_96_1 = together({turn(1, 6, 6, 1, 15), run(7, 16, 0, 15), run(17, 19, 2, 16)});
constexpr Phase check_valve_96_2 = turn(20, 22, 5, 1, 15);
constexpr Phase switch_96_3 = run(23, 27, 1, 15);
constexpr Phase discharge_96_4 = together({run(28, 40, 0, 15), run(19, 17, 1, 15)});
constexpr Phase return_96_4 = run(45, 58, 1, 20);
constexpr auto anim_96_5a = sequence<21>(bg_096_5, stage_096, {turn(59, 64, 18, 1, 22)}, 0);
constexpr auto anim_96_4a = sequence<60>(bg_096_4, stage_096, {
    discharge_96_4, turn(41, 44, 27, 0, 16), return_96_4,
}, 0);
constexpr auto anim_96_2a = sequence<8>(bg_096_2, stage_096, {check_valve_96_2}, 0);
constexpr auto anim_96_3a = sequence<8>(bg_096_3, stage_096, {switch_96_3}, 0);
constexpr auto anim_96_1a = sequence<22>(bg_096, stage_096, {charging_96_1}, 0);
constexpr auto anim_96a = sequence<96>(bg_096, stage_096, {
    charging_96_1,
    switch_96_3,
    check_valve_96_2,
    discharge_96_4, turn(41, 44, 19, 0, 16), return_96_4,
    turn(59, 64, 15, 1, 22),
}, 0);

// [101] Differential circuit: the oil from the rod end is fed back to the
// cap end, and that is what makes the rod run out fast: the two move
// together ([101.2a]); the rod then returns ([101.1a]). [101.3a] compares the
// three speeds side by side: the fast differential advance, the normal
// advance and the return.
constexpr Stage stage_101 = stage(pictures_101, {
    part(200, 220, walk(11, 6, 0)),                // 1-11 rod running out (and back)
    part(270, 236, {walk(3, 0, 6),                 // 12-14 rod-end oil leaving the cylinder
                    walk(7, -8, 0)}),              // 15-21 and fed back along to the cap-end line
    part(150, 320, walk(12, 8, 0)),                // 22-33 the fast advance
    part(150, 338, walk(12, 4, 0)),                // 34-45 the normal advance
    part(238, 356, walk(12, -6, 0)),               // 46-57 the return
});
constexpr Phase rod_back_101_1 = run(11, 1, 1, 18);
constexpr Phase fast_advance_101_2 = together({run(1, 11, 1, 18), run(12, 21, 0, 15)});
constexpr auto anim_101_3a = sequence<39>(bg_101, stage_101, {
    run(22, 33, 0, 15), run(34, 45, 1, 15), run(46, 57, 1, 28),
}, 2);
constexpr auto anim_101_2a = sequence<24>(bg_101_2, stage_101, {fast_advance_101_2}, 0);
constexpr auto anim_101_1a = sequence<14>(bg_101, stage_101, {rod_back_101_1}, 0);
constexpr auto anim_101a = sequence<35>(bg_101, stage_101, {fast_advance_101_2, rod_back_101_1}, 2);

// [103] Sequence control of two cylinders: cylinder A runs out; at the end
// of its stroke the pressure builds behind B's piston, and B runs out; then
// B and A run back, each rod along its own row to where it started.
constexpr Stage stage_103 = stage(pictures_103, {
    part(380, 240, walk(12, 5, 0)),                // 1-12 cylinder A running out
    part(260, 300, walk(12, 5, 0)),                // 13-24 cylinder B running out
    in_place(248, 300, 6, Change::one_way),        // 25-30 pressure building behind B's piston
    part(310, 300, walk(6, -10, 0)),               // 31-36 cylinder B running back
    part(430, 240, walk(6, -10, 0)),               // 37-42 cylinder A running back
});
constexpr Phase cylinder_a_103_1 = run(1, 12, 0, 16);
constexpr Phase pressure_103_2 = turn(25, 30, 6, 1, 20);
constexpr Phase cylinder_b_103_2 = run(13, 24, 0, 15);
constexpr Phase b_back_103_3 = run(31, 36, 0, 15);
constexpr Phase a_back_103_3 = run(37, 42, 0, 24);
constexpr auto anim_103_3a = sequence<15>(bg_103_3, stage_103, {b_back_103_3, a_back_103_3}, 0);
constexpr auto anim_103_2a = sequence<21>(bg_103_2, stage_103, {pressure_103_2, cylinder_b_103_2}, 0);
constexpr auto anim_103_1a = sequence<15>(bg_103, stage_103, {cylinder_a_103_1}, 0);
constexpr auto anim_103a = sequence<45>(bg_103, stage_103, {
    cylinder_a_103_1, pressure_103_2, cylinder_b_103_2, b_back_103_3, a_back_103_3,
}, 2);

// Each topic's stage, for the check that every picture stays on its own
// part's path.
constexpr TopicStage course_stages[] = {
    {5, &stage_005}, {28, &stage_028}, {29, &stage_029}, {52, &stage_052}, {53, &stage_053},
    {62, &stage_062}, {66, &stage_066}, {70, &stage_070}, {77, &stage_077}, {85, &stage_085},
    {87, &stage_087}, {96, &stage_096}, {101, &stage_101}, {103, &stage_103},
};
// clang-format on

}  // namespace

// clang-format off
constexpr AnimationDefinition course_animations[animation_count] = {
    {"-- Title XR 430 --", title_animation},
    {"[118a] Pausa corta (Animaci\xF3n)", anim_118a},
    {"[28a] Flujo laminar y flujo turbulento (Animaci\xF3n)", anim_28a},
    {"[77a] Cilindro de doble efecto (Animaci\xF3n)", anim_77a},
    {"[5.8a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_8a},
    {"[5.7a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_7a},
    {"[5.6a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_6a},
    {"[5.5a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_5a},
    {"[5.4a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_4a},
    {"[5.3a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_3a},
    {"[5.2a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_2a},
    {"[5.1a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_1a},
    {"[5a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5a},
    {"[29a] Cavitaci\xF3n (Animaci\xF3n)", anim_29a},
    {"[33a] Bomba de engranajes internos (Animaci\xF3n)", anim_33a},
    {"[52.4a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_4a},
    {"[52.3a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_3a},
    {"[52.2a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_2a},
    {"[52.1a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_1a},
    {"[52a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52a},
    {"[53.2a] V\xE1lvula de corredera de 4/2 v\xED" "as (Animaci\xF3n)", anim_53_2a},
    {"[53.1a] V\xE1lvula de corredera de 4/2 v\xED" "as (Animaci\xF3n)", anim_53_1a},
    {"[53a] V\xE1lvula de corredera de 4/2 v\xED" "as (Animaci\xF3n)", anim_53a},
    {"[62.7a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_7a},
    {"[62.6a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_6a},
    {"[62.5a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_5a},
    {"[62.4a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_4a},
    {"[62.3a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_3a},
    {"[62.2a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_2a},
    {"[62.1a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_1a},
    {"[62a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62a},
    {"[66.2a] V\xE1lvula de secuencia (Animaci\xF3n)", anim_66_2a},
    {"[66.1a] V\xE1lvula de secuencia (Animaci\xF3n)", anim_66_1a},
    {"[66a] V\xE1lvula de secuencia (Animaci\xF3n)", anim_66a},
    {"[70.2a] V\xE1lvula reguladora de caudal de 2 v\xED" "as (Animaci\xF3n)", anim_70_2a},
    {"[70.1a] V\xE1lvula reguladora de caudal de 2 v\xED" "as (Animaci\xF3n)", anim_70_1a},
    {"[70a] V\xE1lvula reguladora de caudal de 2 v\xED" "as (Animaci\xF3n)", anim_70a},
    {"[77.5a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_5a},
    {"[77.4a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_4a},
    {"[77.3a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_3a},
    {"[77.2a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_2a},
    {"[77.1a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_1a},
    {"[85.2a] Motor hidr\xE1ulico (Animaci\xF3n)", anim_85_2a},
    {"[85.1a] Motor hidr\xE1ulico (Animaci\xF3n)", anim_85_1a},
    {"[85a] Motor hidr\xE1ulico (Animaci\xF3n)", anim_85a},
    {"[87.5a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_5a},
    {"[87.4a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_4a},
    {"[87.3a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_3a},
    {"[87.2a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_2a},
    {"[87.1a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_1a},
    {"[87a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87a},
    {"[96.5a] Circuito con acumulador (Animaci\xF3n)", anim_96_5a},
    {"[96.4a] Circuito con acumulador (Animaci\xF3n)", anim_96_4a},
    {"[96.2a] Circuito con acumulador (Animaci\xF3n)", anim_96_2a},
    {"[96.3a] Circuito con acumulador (Animaci\xF3n)", anim_96_3a},
    {"[96.1a] Circuito con acumulador (Animaci\xF3n)", anim_96_1a},
    {"[96a] Circuito con acumulador (Animaci\xF3n)", anim_96a},
    {"[101.3a] Circuito diferencial (Animaci\xF3n)", anim_101_3a},
    {"[101.2a] Circuito diferencial (Animaci\xF3n)", anim_101_2a},
    {"[101.1a] Circuito diferencial (Animaci\xF3n)", anim_101_1a},
    {"[101a] Circuito diferencial (Animaci\xF3n)", anim_101a},
    {"[103.3a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103_3a},
    {"[103.2a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103_2a},
    {"[103.1a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103_1a},
    {"[103a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103a},
};
// clang-format on

constexpr std::span<char* const> background_texts = writable_backgrounds;

constexpr std::array<std::int32_t, animation_count> animation_topics = [] {
    std::array<std::int32_t, animation_count> topics{};
    for (std::size_t i = 0; i < topics.size(); ++i)
        topics[i] = topic_number(course_animations[i].title);
    return topics;
}();

namespace {

constexpr CourseContent course_content{writable_backgrounds, course_stages};
static_assert(course_holds_the_rules<course_content>());

}  // namespace
}  // namespace zq
