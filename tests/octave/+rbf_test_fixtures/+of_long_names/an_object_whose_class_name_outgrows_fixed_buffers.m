classdef an_object_whose_class_name_outgrows_fixed_buffers
  % An argument of a class whose full name is longer than a message would
  % hold if it were formatted into a fixed buffer.
  properties
    value = 1;
  end
end
