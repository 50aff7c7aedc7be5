-- The same program as select.vbs.
local function run(n)
  local a, b, c, d = 0, 0, 0, 0
  for i = 1, n do
    local k = i % 5
    if k == 0 then
      a = a + 1
    elseif k == 1 or k == 2 then
      b = b + i % 3
    elseif k == 3 then
      c = c + 2
    else
      d = d + 1
    end
  end
  return a .. " " .. b .. " " .. c .. " " .. d
end

print(run(tonumber(arg[1])))
