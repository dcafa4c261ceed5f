! A gfortran application of the installed library built with its companion (pkg-config
! zrv-gfortran, or ZRV::gfortran): the complex-valued functions called as functions, the way
! gfortran calls them, and the service functions through the zrv_service module.
program consumer_complex
  use, intrinsic :: iso_c_binding, only: c_char, c_int
  use zrv_service
  implicit none
  complex(8) :: zx(3), zy(3)
  complex(4) :: cx(3), cy(3)
  complex(8), external :: zdotc, zdotu
  complex(4), external :: cdotc, cdotu
  double precision, external :: dznrm2
  character(kind=c_char) :: version(128)

  zx = [(1d0, 2d0), (3d0, -1d0), (0.5d0, 0.25d0)]
  zy = [(2d0, -1d0), (-1d0, 1d0), (4d0, 2d0)]
  cx = cmplx(zx, kind=4)
  cy = cmplx(zy, kind=4)
  call expect('ZDOTC', abs(zdotc(3, zx, 1, zy, 1) - sum(conjg(zx) * zy)) < 1d-13)
  call expect('ZDOTU', abs(zdotu(3, zx, 1, zy, 1) - sum(zx * zy)) < 1d-13)
  call expect('CDOTC', abs(cdotc(3, cx, 1, cy, 1) - sum(conjg(cx) * cy)) < 1e-5)
  call expect('CDOTU', abs(cdotu(3, cx, 1, cy, 1) - sum(cx * cy)) < 1e-5)
  call expect('DZNRM2', abs(dznrm2(3, zx, 1) - sqrt(sum(abs(zx)**2))) < 1d-13)

  ! The companion chose the GNU layer before the program started; the choice stands.
  call expect('layer', zrv_set_interface_layer(ZRV_INTERFACE_DEFAULT) == ZRV_INTERFACE_GNU)
  call expect('threads', zrv_get_max_threads() >= 1)
  call zrv_get_version_string(version, int(size(version), c_int))
  call expect('version', all(version(1:4) == ['Z', 'R', 'V', ' ']))
  print '(a)', 'fortran companion consumer: ok'

contains
  subroutine expect(what, ok)
    character(len=*), intent(in) :: what
    logical, intent(in) :: ok
    if (.not. ok) then
      print '(2a)', what, ': WRONG'
      error stop 1
    end if
  end subroutine expect
end program consumer_complex
